#include <QList>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_support.h"
#include "toolkit/gbk_text.h"

namespace {

constexpr char16_t kReplacement = u'\xFFFD';

// GBK in, and back: decoding never fails and takes at most one UTF-16 unit per byte; what
// decodes without a replacement character encodes to the very same bytes, and any other byte
// comes back as one '?'.
void CheckDecoding(const std::string& bytes) {
    const QString decoded = toolkit::FromGbk(bytes);
    FUZZ_CHECK(static_cast<std::size_t>(decoded.size()) <= bytes.size());
    const std::string encoded = toolkit::ToGbk(decoded);
    FUZZ_CHECK(encoded.size() == bytes.size());
    if (!decoded.contains(QChar(kReplacement))) FUZZ_CHECK(encoded == bytes);
}

// Unicode in, and back: one character or '?' for each character, and what the encoder writes is
// always GBK that decodes and encodes to itself.
void CheckEncoding(const QString& text) {
    const std::string encoded = toolkit::ToGbk(text);
    const QString decoded = toolkit::FromGbk(encoded);
    FUZZ_CHECK(decoded.toUcs4().size() == text.toUcs4().size());
    FUZZ_CHECK(!decoded.contains(QChar(kReplacement)));
    FUZZ_CHECK(toolkit::ToGbk(decoded) == encoded);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::AsText(data, size);
    CheckDecoding(bytes);
    CheckEncoding(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The same bytes as UTF-16 units, lone surrogates included.
    std::u16string units(bytes.size() / 2, u'\0');
    std::memcpy(units.data(), bytes.data(), units.size() * 2);
    CheckEncoding(QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
    return 0;
}
