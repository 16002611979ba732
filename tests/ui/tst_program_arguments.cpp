// The real program started with arguments that are no links: it names each one, short and without
// the escape sequences it may hold acting on the terminal, and starts whether or not anyone reads
// its standard error. The FirstFrameQuit plugin (bench/startup) ends it after its first frame.
#include <QFileInfo>
#include <QTest>

#include <spawn.h>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr auto kGiveUp = std::chrono::seconds(30);

struct Run
{
    bool ended = false;   ///< by itself, after its first frame
    int status = -1;
    QByteArray errors;    ///< what it wrote to standard error, after what filled it
};

// Runs the program with these arguments, standard error into a pipe that `fill` bytes fill first.
Run runProgram(const QStringList& arguments, bool fullPipe)
{
    Run run;
    int errors[2];
    if (::pipe(errors) != 0)
        return run;
    qsizetype filler = 0;
    if (fullPipe) {
        ::fcntl(errors[1], F_SETFL, O_NONBLOCK);
        const std::string block(4096, 'f');
        for (ssize_t n; (n = ::write(errors[1], block.data(), block.size())) > 0;)
            filler += n;
        ::fcntl(errors[1], F_SETFL, 0); // as a standard error is: a write waits for room
    }
    std::vector<std::string> variables;
    for (char** variable = environ; *variable; ++variable)
        variables.emplace_back(*variable);
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.push_back("QT_PLUGIN_PATH=" BAHNWENDER_FIRST_FRAME_PLUGINS);
    variables.push_back("QT_QPA_GENERIC_PLUGINS=bahnwenderfirstframequit");
    std::vector<char*> envp;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::vector<QByteArray> words{QByteArrayLiteral(BAHNWENDER_PROGRAM)};
    for (const QString& a : arguments)
        words.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, errors[0]);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, BAHNWENDER_PROGRAM, &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(errors[1]);
    if (spawned != 0) {
        ::close(errors[0]);
        return run;
    }
    // Nobody reads standard error while the program starts: it must end by itself all the same.
    const auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() - start > kGiveUp) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ::close(errors[0]);
            return run;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    run.ended = WIFEXITED(status);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    char buffer[65536];
    for (ssize_t n; (n = ::read(errors[0], buffer, sizeof buffer)) > 0;)
        run.errors.append(buffer, qsizetype(n));
    ::close(errors[0]);
    run.errors.remove(0, filler);
    return run;
}

} // namespace

class TestProgramArguments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void namesAnArgumentShortAndHarmless();
    void startsWhenNobodyReadsItsErrors();
};

void TestProgramArguments::initTestCase()
{
    if (!QFileInfo::exists(QStringLiteral(BAHNWENDER_FIRST_FRAME_PLUGINS "/generic")))
        QSKIP("the FirstFrameQuit plugin is built with the benchmarks (BAHNWENDER_BUILD_BENCHMARKS)");
}

// 100 KB with escape sequences: named in one short line, the escapes written out, not sent.
void TestProgramArguments::namesAnArgumentShortAndHarmless()
{
    const QString hostile = QStringLiteral("\x1b]0;Titel\x07\x1b[2J") + QString(100000, u'A') + QStringLiteral("\x1b[31m");
    const Run run = runProgram({hostile, QStringLiteral("--fullscreen")}, false);
    QVERIFY(run.ended);
    QCOMPARE(run.status, 0);
    const QList<QByteArray> lines = run.errors.split('\n');
    QByteArrayList named;
    for (const QByteArray& line : lines)
        if (line.startsWith("Das Argument"))
            named << line;
    QCOMPARE(named.size(), 2);
    QVERIFY2(named[0].startsWith(QStringLiteral("Das Argument „\\x1b]0;Titel\\x07\\x1b[2JAAAA").toUtf8()), named[0].left(80).constData());
    QVERIFY2(named[0].size() < 300, named[0].left(80).constData());
    QVERIFY(!run.errors.contains('\x1b'));
    QCOMPARE(named[1], QStringLiteral("Das Argument „--fullscreen“ ist kein Link dieser Ansicht und wird nicht beachtet.").toUtf8());
}

// Standard error full, as where it goes to a pipe nobody reads: the program starts all the same.
void TestProgramArguments::startsWhenNobodyReadsItsErrors()
{
    const Run run = runProgram({QString(100000, u'B'), QStringLiteral("--fullscreen")}, true);
    QVERIFY2(run.ended, "the program waited for someone to read its standard error");
    QCOMPARE(run.status, 0);
}

QTEST_GUILESS_MAIN(TestProgramArguments)
#include "tst_program_arguments.moc"
