#pragma once

#include "base/Dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// Dialogs that never block: file and colour answers are queued by the test, and every message box
// and help request is recorded for it to check.
class ScriptedDialogs : public Dialogs
{
public:
    struct Message
    {
        Icon icon;
        QString title;
        QString text;
    };
    struct FileRequest
    {
        FileMode mode;
        QString startDir;
        QString nameFilter;
        QString fileName;
    };

    // Queued answers, taken in order; an empty queue answers "cancelled".
    QStringList fileAnswers;
    // What chosenNameFilter answers: the filter the user "chose" in every file dialog.
    QString chosenFilter;
    QList<std::optional<std::uint32_t>> colourAnswers;
    // Answers to questions (ask and confirm), taken in order; an empty queue answers No or Cancel.
    QList<bool> askAnswers;
    // Answers to "Save changes...?", taken in order; an empty queue answers Discard, so a test that
    // does not care goes on as the program did before it asked.
    QList<SaveAnswer> saveAnswers;
    // Answers to progress dialogs with a Cancel, taken in order: true waits for the work (the event
    // loop running, at most a minute), false cancels at once. An empty queue waits; a dialog without
    // a Cancel always waits.
    QList<bool> waitAnswers;
    // Called with each file answer just before it is returned: what happens to the file while the
    // dialog closes (it is removed, say).
    std::function<void(const QString &answer)> onFileAnswer;
    // Called as each message box opens: a test looks at the document while the box stands.
    std::function<void()> onMessage;

    QList<Message> messages;
    QList<FileRequest> fileRequests;
    QStringList colourTitles;
    QList<std::uint32_t> colourInitials; // the colour each colour dialog started on
    QList<Message> saveQuestions;        // icon unused
    QStringList shownTextFiles;
    QList<Message> questions;   // icon unused
    QStringList goAheadButtons; // the go-ahead button of each confirm
    QList<Message> waits;       // icon unused

    QString pickFile(FileMode mode,
                     const QString &startDir,
                     const QString &nameFilter,
                     const QString &fileName) override;
    // Several files come as one answer, its names on lines of their own; a folder is one answer.
    QStringList pickFiles(const QString &startDir, const QString &nameFilter) override;
    QString pickFolder(const QString &startDir) override;
    QString chosenNameFilter() const override { return chosenFilter; }
    std::optional<std::uint32_t> pickColour(const QString &title) override;
    std::optional<std::uint32_t> pickColourFrom(const QString &title, std::uint32_t initial) override;
    SaveAnswer askSave(const QString &title, const QString &text) override;
    void message(Icon icon, const QString &title, const QString &text) override;
    void showTextFile(const QString &path) override;
    bool ask(const QString &title, const QString &text) override;
    bool confirm(const QString &title, const QString &text, const QString &goAhead) override;
    bool waitFor(const QString &title,
                 const QString &text,
                 const std::function<bool()> &done,
                 const std::function<int()> &percent,
                 bool cancellable) override;
};
