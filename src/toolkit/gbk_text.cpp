#include "toolkit/gbk_text.h"

#include <string_view>

#include "platform/gbk_bytes.h"
#include "platform/gbk_names.h"

namespace toolkit {

QString FromGbk(const std::string& gbk) {
    const std::string utf8 = platform::GbkToUtf8(gbk);
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string ToGbk(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return platform::Utf8ToGbk(std::string(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

QString FromGbkFirstLine(const std::string& gbk, std::size_t max_bytes) {
    // No byte of a two-byte character is a CR or an LF, so the line ends where they stand.
    const std::string_view head = std::string_view(gbk).substr(0, max_bytes + 1);
    const std::string line(head.substr(0, head.find_first_of("\r\n")));
    if (line.size() <= max_bytes) return FromGbk(line);
    return FromGbk(std::string(platform::CutToWholeCharacters(line, max_bytes))) + QChar(0x2026);
}

}  // namespace toolkit
