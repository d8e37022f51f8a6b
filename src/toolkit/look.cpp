/*
 * Sets the application's look once: Qt's own Chinese texts for its standard buttons, where the
 * translation file loads, and a CJK font at the pixel size the layouts were measured for.
 */
#include "toolkit/look.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace toolkit {

void UseChineseLook() {
    // Owned by the application: it stays installed for the whole run.
    auto* translator = new QTranslator(qApp);
    if (translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
    }
    QFont font = QApplication::font();
    // Families are tried in order, so the first one installed supplies the glyphs.
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback")});
    font.setPixelSize(kLayoutFontPixels);
    QApplication::setFont(font);
}

}  // namespace toolkit
