#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/http_handles.h"

// Inside platform: the open HTTP handles. A handle value is the address of its object, and
// only values found in the table are ever used, so a stale or wrong handle is refused.
namespace platform {

// Every handle kind derives from this.
struct InternetHandle {
    virtual ~InternetHandle() = default;
};

// A call holds its own reference, so a handle closed meanwhile (from a handler that the
// process-events hook ran) lives until that call returns.
class InternetHandleTable {
  public:
    HINTERNET Add(std::shared_ptr<InternetHandle> handle);

    // The open handle of that kind; nullptr for a closed handle or one of another kind.
    template <typename Kind>
    std::shared_ptr<Kind> Find(HINTERNET key) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = open_.find(key);
        return it == open_.end() ? nullptr : std::dynamic_pointer_cast<Kind>(it->second);
    }

    bool Remove(HINTERNET key);

  private:
    std::mutex mutex_;
    std::unordered_map<HINTERNET, std::shared_ptr<InternetHandle>> open_;
};

// The process's one table.
InternetHandleTable& InternetHandles();

}  // namespace platform
