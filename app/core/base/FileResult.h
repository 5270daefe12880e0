#pragma once

#include "base/SafeSave.h"

#include <QString>

// What reading or writing a file came to: which operation, the file, and why it failed. Commands
// return it and say nothing; sentence() is the one place that turns it into words, so the window's
// message and the command line's line for the same failure come from the same text.
struct FileResult
{
    enum class Operation {
        Open,   // the window opens a game palette
        Save,   // the window's Save and Save As
        Import, // the window reads another format into entries
        Export, // the window writes another format
        Write,  // a command line output, and a remapped picture
    };
    enum class Cause {
        None,        // it worked
        ReadOnly,    // the target's mode bits refuse writing
        NotAFile,    // a folder, a device, a loop of links
        Busy,        // another writer held the file throughout the wait
        System,      // a step failed: errorCode holds its errno (0 when none applies)
        WrongLength, // a game palette of other than 1024 bytes: length holds it
        Unreadable,  // the file could not be read; detail holds the reader's sentence where it gave one
        NoColours,   // a palette file that holds no colour
        NotANumber,  // entry's channel (0 red, 1 green, 2 blue) holds text that is no byte
        NoFormat,    // no format is written for the name's extension
        NotEncoded,  // the encoder gave no bytes
    };

    Operation operation = Operation::Write;
    QString path;
    Cause cause = Cause::None;
    int errorCode = 0;
    qint64 length = 0;
    int entry = -1;
    int channel = 0;
    QString detail; // the cell's text for NotANumber, the reader's sentence for Unreadable

    bool ok() const { return cause == Cause::None; }

    static FileResult done(Operation operation, const QString &path);
    static FileResult failed(Operation operation,
                             const QString &path,
                             Cause cause,
                             const QString &detail = {});
    // The outcome of a safe save of path.
    static FileResult written(Operation operation, const QString &path, const SafeSave::Result &saved);
};

// The sentence that tells the user what failed; empty for a result that is ok.
QString sentence(const FileResult &result);
