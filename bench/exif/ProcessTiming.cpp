/*
 * Runs external programs to completion, either timing them or collecting their output. Both paths
 * share one check that turns any abnormal end into std::runtime_error.
 */
#include "bench/exif/ProcessTiming.h"

#include <QElapsedTimer>
#include <QProcess>

#include <stdexcept>

namespace exifbench {
namespace {

void finish(QProcess& p, const QString& program)
{
    // Neither wait has a timeout, so a program that hangs also hangs the benchmark.
    if (!p.waitForStarted(-1))
        throw std::runtime_error("cannot start " + program.toStdString() + ": " + p.errorString().toStdString());
    if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit)
        throw std::runtime_error(program.toStdString() + " did not finish normally");
    // Only the first 2000 bytes of standard error go into the message.
    if (p.exitCode() != 0)
        throw std::runtime_error(program.toStdString() + " exited with code " + std::to_string(p.exitCode()) + ": "
            + p.readAllStandardError().left(2000).toStdString());
}

} // namespace

double runSeconds(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    // The timer starts before start(), so process creation counts towards the seconds.
    timer.start();
    p.start(program, args);
    finish(p, program);
    return double(timer.nsecsElapsed()) / 1e9;
}

QByteArray runOutput(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    finish(p, program); // QProcess keeps reading the pipe while it waits
    return p.readAllStandardOutput();
}

} // namespace exifbench
