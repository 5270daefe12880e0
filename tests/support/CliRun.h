#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs the command-line program TPE_CLI names (in workingDir, when given) and keeps what it said;
// code -1 when it did not end normally within two minutes.
struct CliRun
{
    int code = -1;
    QString out;
    QString err;
};

inline CliRun runCli(const QString &program, const QStringList &args, const QString &workingDir = QString())
{
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(program, args);
    CliRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.code = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The same with arguments as bytes, for file names that are not UTF-8: QProcess would pass those as
// UTF-8 and change them. Output is read as UTF-8, as the program writes it.
CliRun runCliBytes(const QByteArray &program, const QList<QByteArray> &args);
