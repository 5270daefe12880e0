#include "ScriptedDialogs.h"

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

std::optional<std::uint32_t> ScriptedDialogs::pickColour(const QString &title)
{
    colourTitles.append(title);
    return colourAnswers.isEmpty() ? std::nullopt : colourAnswers.takeFirst();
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
    return !askAnswers.isEmpty() && askAnswers.takeFirst();
}
