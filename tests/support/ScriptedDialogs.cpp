/*
 * Stands in for the user: a request is recorded, then answered from a queue the test filled
 * beforehand. The variants funnel into pickFile(), pickColour() and ask(), so they share those
 * queues and records, and answers must be queued in the order the program asks.
 */
#include "ScriptedDialogs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

QString ScriptedDialogs::pickFile(FileMode mode,
                                  const QString &startDir,
                                  const QString &nameFilter,
                                  const QString &fileName)
{
    fileRequests.append({mode, startDir, nameFilter, fileName});
    QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    if (onFileAnswer)
        onFileAnswer(answer);
    return answer;
}

QStringList ScriptedDialogs::pickFiles(const QString &startDir, const QString &nameFilter)
{
    const QString answer = pickFile(FileMode::Open, startDir, nameFilter, QString());
    // Splitting an empty string would give a list holding one empty name, so a cancelled dialog is
    // turned into an empty list first.
    return answer.isEmpty() ? QStringList() : answer.split(u'\n');
}

QString ScriptedDialogs::pickFolder(const QString &startDir)
{
    return pickFile(FileMode::Open, startDir, QStringLiteral("<folder>"), QString());
}

std::optional<std::uint32_t> ScriptedDialogs::pickColour(const QString &title)
{
    colourTitles.append(title);
    return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.takeFirst();
}

std::optional<std::uint32_t> ScriptedDialogs::pickColourFrom(const QString &title, std::uint32_t initial)
{
    colourInitials.append(initial);
    return pickColour(title);
}

Dialogs::SaveAnswer ScriptedDialogs::askSave(const QString &title, const QString &text)
{
    saveQuestions.append({Icon::Information, title, text});
    return saveAnswers.isEmpty() ? SaveAnswer::Discard : saveAnswers.takeFirst();
}

void ScriptedDialogs::message(Icon icon, const QString &title, const QString &text)
{
    if (onMessage)
        onMessage();
    messages.append({icon, title, text});
}

void ScriptedDialogs::showTextFile(const QString &path)
{
    shownTextFiles.append(path);
}

bool ScriptedDialogs::ask(const QString &title, const QString &text)
{
    questions.append({Icon::Information, title, text});
    // The empty check comes first because takeFirst() on an empty list is invalid.
    return !askAnswers.isEmpty() && askAnswers.takeFirst();
}

bool ScriptedDialogs::confirm(const QString &title, const QString &text, const QString &goAhead)
{
    goAheadButtons.append(goAhead);
    return ask(title, text);
}

bool ScriptedDialogs::waitFor(const QString &title,
                              const QString &text,
                              const std::function<bool()> &done,
                              const std::function<int()> & /*percent*/,
                              bool cancellable)
{
    waits.append({Icon::Information, title, text});
    // An answer is used up only by a cancellable wait; a queued false returns before done() is
    // called even once.
    if (cancellable && !waitAnswers.isEmpty() && !waitAnswers.takeFirst())
        return false;
    // In milliseconds. Running out returns false, the same result as a cancel.
    const QDeadlineTimer deadline(60000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Work that reports its end through queued signals or timers needs the event loop to run,
        // or done() might never turn true.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
