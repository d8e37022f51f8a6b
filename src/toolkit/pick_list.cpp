#include "toolkit/pick_list.h"

#include <QWidget>

#include <QComboBox>

#include "toolkit/gbk_text.h"
#include "toolkit/window_thread.h"

namespace toolkit {
namespace {

// Each entry keeps the bytes it was given beside its shown text: a name that is not GBK shows
// a replacement character but must come back unchanged (it names a file, a saved choice).
constexpr int kBytesRole = Qt::UserRole + 1;
constexpr std::size_t kShownBytes = 256;

std::string EntryBytes(const QComboBox& box, int index) {
    const QVariant bytes = box.itemData(index, kBytesRole);
    return bytes.isValid() ? bytes.toByteArray().toStdString() : ToGbk(box.itemText(index));
}

}  // namespace

PickList::PickList(QWidget* parent) : Control(new QComboBox(parent)) {
    box_ = static_cast<QComboBox*>(widget());
    box_->setEditable(false);
    QObject::connect(box_, &QComboBox::activated, box_, [this](int) {
        if (on_entry_chosen) on_entry_chosen();
    });
}

void PickList::AddEntry(const std::string& text, int value) {
    RunOnWindowThread([&] {
        // A name from a page may be megabytes long: only its start is shown.
        box_->addItem(FromGbkFirstLine(text, kShownBytes), value);
        box_->setItemData(box_->count() - 1, QByteArray::fromStdString(text), kBytesRole);
    });
}

void PickList::Clear() {
    RunOnWindowThread([&] { box_->clear(); });
}

int PickList::Count() const {
    return CallOnWindowThread([&] { return box_->count(); });
}

int PickList::CurrentIndex() const {
    return CallOnWindowThread([&] { return box_->currentIndex(); });
}

void PickList::SetCurrentIndex(int index) {
    RunOnWindowThread([&] { box_->setCurrentIndex(index >= 0 && index < box_->count() ? index : -1); });
}

std::string PickList::EntryText(int index) const {
    return CallOnWindowThread([&] {
        return index >= 0 && index < box_->count() ? EntryBytes(*box_, index) : std::string();
    });
}

int PickList::EntryValue(int index) const {
    return CallOnWindowThread([&] { return box_->itemData(index).toInt(); });
}

std::string PickList::Text() const {
    return CallOnWindowThread([&] {
        const int index = box_->currentIndex();
        return index >= 0 ? EntryBytes(*box_, index) : std::string();
    });
}

void PickList::ChooseEntry(int index) {
    RunOnWindowThread([&] {
        SetCurrentIndex(index);
        if (on_entry_chosen) on_entry_chosen();
    });
}

}  // namespace toolkit
