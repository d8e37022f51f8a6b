#include "platform/http_handle_table.h"

#include <utility>

namespace platform {

HINTERNET InternetHandleTable::Add(std::shared_ptr<InternetHandle> handle) {
    std::lock_guard<std::mutex> lock(mutex_);
    HINTERNET key = handle.get();
    open_[key] = std::move(handle);
    return key;
}

bool InternetHandleTable::Remove(HINTERNET key) {
    std::shared_ptr<InternetHandle> closing;  // destroyed after the lock is released
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = open_.find(key);
    if (it == open_.end()) return false;
    closing = std::move(it->second);
    open_.erase(it);
    return true;
}

InternetHandleTable& InternetHandles() {
    // Never destroyed: detached threads may still close handles while the program ends.
    static auto* table = new InternetHandleTable;
    return *table;
}

}  // namespace platform
