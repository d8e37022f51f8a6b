#pragma once

#include <QString>
#include <cstddef>
#include <string>

// Inside the toolkit only: the one crossing between the program's GBK texts and Qt's
// Unicode strings.
namespace toolkit {

// Lenient: bytes that are not GBK show as U+FFFD and the rest of the text is kept.
QString FromGbk(const std::string& gbk);

// A character that GBK cannot hold becomes '?', as the Windows ANSI conversion does.
std::string ToGbk(const QString& text);

// What a one-line control shows of a text that may be a whole page: the text up to its first
// CR or LF, decoded from at most `max_bytes` of it (never half a character), with an ellipsis
// when it was cut there. Never decodes more, whatever the size of the text.
QString FromGbkFirstLine(const std::string& gbk, std::size_t max_bytes = 4096);

}  // namespace toolkit
