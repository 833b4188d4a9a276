#include "common/qt/debug_log.h"

#include <iomanip>
#include <ios>

// Constant-initialised, so lines written before any constructor has run are serialised too.
std::recursive_mutex dbg_output_mutex;
std::atomic<bool> dbg_destroyed{false};

Dbg& Dbg::Instance()
{
    static Dbg instance;
    return instance;
}

Dbg::Dbg() : mStartTime(std::chrono::steady_clock::now()) {}

Dbg::~Dbg()
{
    // Taking the output lock lets a line that another thread is writing finish whole
    // before the log goes away.
    const std::lock_guard<std::recursive_mutex> lock(dbg_output_mutex);
    std::cerr << "Dbg destructor" << std::endl;
    std::cerr.flush();
    dbg_destroyed = true;
}

int Dbg::ThreadNumber()
{
    thread_local int number = -1;
    if (number < 0) {
        const std::lock_guard<std::mutex> lock(mMutex);
        number = mNextThreadNumber++;
    }
    return number;
}

double Dbg::ElapsedSeconds() const
{
    const auto nanoseconds =
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - mStartTime);
    return static_cast<double>(static_cast<long double>(nanoseconds.count()) / 1e9L);
}

QString Dbg::ElapsedText() const
{
    return QStringLiteral("%1").arg(ElapsedSeconds(), 6, 'f', 2, QLatin1Char('0'));
}

DbgLine::DbgLine(const char* file, int line) : mLock(dbg_output_mutex, std::defer_lock)
{
    if (!dbg_destroyed)
        mLock.lock();
    // Read again under the lock: the log may have been destroyed while this thread waited.
    Dbg* const log = dbg_destroyed ? nullptr : &Dbg::Instance();

    std::ostream& out = std::cerr;
    const std::streamsize oldPrecision = out.precision();
    out << '[' << std::fixed << std::setprecision(2) << std::right << std::setfill(' ') << std::setw(8)
        << (log ? log->ElapsedSeconds() : 0.0);
    out.precision(oldPrecision);
    out << "] ";
    if (log && log->ShowsThreadNumbers())
        out << "thr#" << std::dec << log->ThreadNumber() << ' ';
    out << std::dec << std::left << std::setw(40) << file << ':' << std::right << std::setw(5) << line
        << "> ";
}

DbgLine::~DbgLine()
{
    std::cerr << std::endl;
    std::cerr.flush();
}

QDebug begin_qt_debug_line(const char* file, int line)
{
    Dbg* const log = dbg_destroyed ? nullptr : &Dbg::Instance();
    const double seconds = log ? log->ElapsedSeconds() : 0.0;
    QMessageLogger(file, line, nullptr).debug().noquote().nospace()
        << "[" << QStringLiteral("%1").arg(seconds, 8, 'f', 2, QLatin1Char(' ')) << "] ";

    const QString threadPart =
        log && log->ShowsThreadNumbers() ? QStringLiteral("thr#%1 ").arg(log->ThreadNumber()) : QString();
    // Concatenated rather than filled in with arg(), so a '%' in a file name stays as it is.
    const QString head = threadPart + QString::fromUtf8(file).leftJustified(40, QLatin1Char(' ')) +
                         QLatin1Char(':') + QString::number(line).rightJustified(5, QLatin1Char(' ')) +
                         QStringLiteral("> ");
    QDebug stream = QMessageLogger(file, line, nullptr).debug();
    stream.noquote().nospace() << head.toUtf8();
    return stream;
}
