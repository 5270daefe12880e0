/*
 * Swaps the application's translators for those of a locale. Earlier ones are found by object name
 * and deleted, then the program's texts are loaded, and Qt's only if that succeeded.
 */
#include "Translations.h"

#include "base/DataFiles.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Translations {

namespace {

// Object names mark the translators installed here, so the next install() leaves app's other
// translators alone.
const QString kProgramName = QStringLiteral("tpe-program-translator");
const QString kQtName = QStringLiteral("tpe-qt-translator");

} // namespace

Installed install(QCoreApplication &app, const QLocale &locale)
{
    // findChildren() returns its own list, so deleting a child does not upset the loop.
    for (QTranslator *old : app.findChildren<QTranslator *>(Qt::FindDirectChildrenOnly)) {
        if (old->objectName() == kProgramName || old->objectName() == kQtName) {
            QCoreApplication::removeTranslator(old);
            delete old;
        }
    }

    Installed result;
    // Reset before loading, so the early return below does not keep the previous call's language.
    DataFiles::setLanguage({});
    // Numbers the windows write (a colour difference of 3.4) take the locale's form.
    QLocale::setDefault(locale);
    auto *program = new QTranslator(&app);
    // For de_AT this tries the suffix _de_AT before the shorter _de.
    if (!program->load(locale,
                       QStringLiteral("terravane-palette-editor"),
                       QStringLiteral("_"),
                       QStringLiteral(":/i18n"))) {
        delete program;
        return result;
    }
    program->setObjectName(kProgramName);
    QCoreApplication::installTranslator(program);
    result.program = true;
    // The help and the descriptions follow the windows' language, and numbers the locale's form.
    DataFiles::setLanguage(program->language().section(u'_', 0, 0).section(u'-', 0, 0));

    auto *qt = new QTranslator(&app);
    if (qt->load(locale,
                 QStringLiteral("qtbase"),
                 QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        qt->setObjectName(kQtName);
        QCoreApplication::installTranslator(qt);
        result.qt = true;
    } else {
        // Qt's file is optional: result.program stays true without it.
        delete qt;
    }
    return result;
}

} // namespace Translations
