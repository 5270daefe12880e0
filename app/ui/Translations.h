#pragma once

class QCoreApplication;
class QLocale;

// The program's languages: its own texts from the translations built into it, Qt's dialogs from
// Qt's translation files.
namespace Translations {

struct Installed
{
    bool program = false; // the program's own texts
    bool qt = false;      // Qt's dialogs and buttons (qtbase)
};

// Installs the translations for locale on app, replacing those an earlier call installed. Qt's own
// texts follow only where the program has a translation, so a language without one shows all of
// the program in English, never half.
Installed install(QCoreApplication &app, const QLocale &locale);

} // namespace Translations
