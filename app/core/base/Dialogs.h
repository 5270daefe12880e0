#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// Everything modal the program asks of the desktop: file and colour dialogs, message boxes and the
// help viewer. The windows supply an implementation on Qt; tests supply a scripted one.
class Dialogs
{
public:
    enum class Icon { Information, Warning };
    // Save: the file dialog asks before a chosen file that exists is replaced. SaveUnasked: it does
    // not, because the caller asks a question of its own (or refuses the name).
    enum class FileMode { Open, Save, SaveUnasked };
    enum class SaveAnswer { Save, Discard, Cancel };

    virtual ~Dialogs() = default;

    // A modal file dialog starting in startDir with fileName offered. nameFilter is a Qt name filter
    // such as "Palette files (PAL*.DAT)", matched without regard to case. Empty when cancelled.
    virtual QString pickFile(FileMode mode,
                             const QString &startDir,
                             const QString &nameFilter,
                             const QString &fileName)
        = 0;

    // A modal dialog for one or more existing files; empty when cancelled. A host without one offers
    // a single file.
    virtual QStringList pickFiles(const QString &startDir, const QString &nameFilter)
    {
        const QString one = pickFile(FileMode::Open, startDir, nameFilter, QString());
        return one.isEmpty() ? QStringList() : QStringList{one};
    }
    // A modal dialog for an existing folder; empty when cancelled or where the host has none.
    virtual QString pickFolder(const QString & /*startDir*/) { return {}; }

    // The name filter the user had chosen when the last file dialog closed, one of those passed as
    // nameFilter; empty where the dialog does not tell.
    virtual QString chosenNameFilter() const { return {}; }

    // A modal colour picker; a colour value (red + 256 * green + 65536 * blue), nothing when cancelled.
    virtual std::optional<std::uint32_t> pickColour(const QString &title) = 0;
    // The same, starting on a colour value.
    virtual std::optional<std::uint32_t> pickColourFrom(const QString &title, std::uint32_t /*initial*/)
    {
        return pickColour(title);
    }

    // A modal message box with an OK button.
    virtual void message(Icon icon, const QString &title, const QString &text) = 0;

    // Shows a plain-text file in a viewer without waiting for it.
    virtual void showTextFile(const QString &path) = 0;

    // A modal question with Yes and No; true for Yes. A host that cannot ask answers No, which
    // changes nothing and loses nothing wherever the program asks.
    virtual bool ask(const QString & /*title*/, const QString & /*text*/) { return false; }

    // Whether to save changes that would otherwise be lost, with Save, Discard and Cancel. A host that
    // cannot ask answers Cancel, which changes nothing.
    virtual SaveAnswer askSave(const QString & /*title*/, const QString & /*text*/)
    {
        return SaveAnswer::Cancel;
    }

    // A modal progress dialog while work the user waits for runs on: done() is looked at every few
    // milliseconds, the event loop running meanwhile; percent() gives 0..100, or -1 while the work
    // does not tell. With cancellable, the dialog has a Cancel button. True once done() answers
    // true, false when the user cancelled. A host that cannot wait answers false at once.
    virtual bool waitFor(const QString & /*title*/,
                         const QString & /*text*/,
                         const std::function<bool()> & /*done*/,
                         const std::function<int()> & /*percent*/,
                         bool /*cancellable*/)
    {
        return false;
    }

    // A modal question with a button named goAhead (such as "Overwrite") and Cancel; true when the
    // user goes ahead. A host that cannot ask answers Cancel.
    virtual bool confirm(const QString & /*title*/, const QString & /*text*/, const QString & /*goAhead*/)
    {
        return false;
    }
};
