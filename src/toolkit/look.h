#pragma once

// The look the program's windows are laid out for, set once on the application: Chinese
// texts on Qt's own standard buttons (是/否 in the Yes/No questions) and 12-pixel CJK text,
// the size every control of the layouts was measured for.
namespace toolkit {

constexpr int kLayoutFontPixels = 12;

void UseChineseLook();

}  // namespace toolkit
