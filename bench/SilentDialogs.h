#pragma once

#include "Dialogs.h"

// Answers every dialog at once, so only the command itself is measured. File dialogs answer with
// fileAnswer, colour dialogs with "cancelled".
class SilentDialogs : public Dialogs
{
public:
    QString fileAnswer;

    QString pickFile(FileMode, const QString &, const QString &, const QString &) override
    {
        return fileAnswer;
    }
    std::optional<std::uint32_t> pickColour(const QString &) override { return std::nullopt; }
    void message(Icon, const QString &, const QString &) override {}
    void showTextFile(const QString &) override {}
};
