/*
 * Runs a private PostgreSQL server for the tests and gives out fresh databases in it. The
 * constructor makes a temporary folder, fills it with initdb, appends its settings and starts the
 * server with pg_ctl; it either ends with a running server or cleans up and throws. NewDatabaseUrl
 * then adds databases until the destructor stops the server and deletes the folder. The server
 * programs all go through runProgram, which switches to the server user under root, because
 * PostgreSQL refuses to run as root.
 */
#include "support/postgres_cluster.h"

#include <QDir>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <netinet/in.h>
#include <pwd.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const kServerUser = "postgres"; // the OS user under root, and the superuser's name

// The newest /usr/lib/postgresql/<version>/bin holding the programs the cluster needs.
std::string serverBinDir() {
    const fs::path root("/usr/lib/postgresql");
    // With an error code, a missing folder gives an empty loop instead of an exception, and the
    // result stays empty.
    std::error_code error;
    std::string best;
    double bestVersion = -1;
    for (const auto& entry : fs::directory_iterator(root, error)) {
        const fs::path bin = entry.path() / "bin";
        if (!fs::exists(bin / "initdb", error) || !fs::exists(bin / "pg_ctl", error) ||
            !fs::exists(bin / "createdb", error))
            continue;
        char* end = nullptr;
        const std::string name = entry.path().filename().string();
        // Versions compare as numbers, so "10" beats "9.6", which would win as text. A name that
        // does not start with a number is passed over.
        const double version = std::strtod(name.c_str(), &end);
        if (end == name.c_str()) continue;
        if (version > bestVersion) {
            bestVersion = version;
            best = bin.string();
        }
    }
    return best;
}

bool runningAsRoot() {
    return geteuid() == 0;
}

// A full path is needed because execv does not search PATH. Empty when there is none, which
// Available checks.
std::string runuserPath() {
    for (const char* path : {"/usr/sbin/runuser", "/sbin/runuser", "/usr/bin/runuser"})
        if (access(path, X_OK) == 0) return path;
    return {};
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Outcome {
    // Stays -1 when there is no exit code to give: fork failed or a signal ended the program.
    int exitCode = -1;
    std::string output;
};

// Runs the program with its arguments (as the server user under root), its output into a
// file of the cluster's folder, and waits for it. No shell: the arguments go as they are.
Outcome runProgram(const std::vector<std::string>& command, const std::string& folder) {
    std::vector<std::string> full;
    // The "--" ends runuser's own options, so that a following "-D" reaches the server program.
    if (runningAsRoot()) full = {runuserPath(), "-u", kServerUser, "--"};
    full.insert(full.end(), command.begin(), command.end());
    // These pointers lead into the strings of full, which must not change from here on. execv
    // needs the closing null.
    std::vector<char*> argv;
    for (std::string& part : full)
        argv.push_back(part.data());
    argv.push_back(nullptr);

    // A file cannot fill up and block the child as a pipe could while the parent only waits. Each
    // run overwrites it, so the output is read back before the next one.
    const std::string outputPath = folder + "/command.out";
    const pid_t child = fork();
    if (child < 0) return {-1, std::string("fork failed: ") + std::strerror(errno)};
    if (child == 0) {
        // Opened before runuser changes the user, so the server user needs no right to create this
        // file.
        const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, STDOUT_FILENO);
            dup2(out, STDERR_FILENO);
            close(out);
        }
        const int in = open("/dev/null", O_RDONLY);
        if (in >= 0) dup2(in, STDIN_FILENO);
        // The server user may not enter the caller's working folder.
        if (chdir(folder.c_str()) != 0) _exit(126);
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit leaves the parent's exit handlers and buffered
        // output, copied by fork, alone.
        _exit(127);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    Outcome outcome;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.output = readFile(outputPath);
    return outcome;
}

// A TCP port number nobody listens on now. The cluster listens on no TCP port, but the
// number names its socket file and its shared memory.
int freePortNumber() {
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0) return 54321;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose a free number, which getsockname then reads back. If a step
    // fails, 54321 is used.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = 54321;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(probe);
    return port;
}

// Under root the server user must own the folders it writes into; the test process (root)
// still reaches the socket.
void handOver(const std::string& path, mode_t mode) {
    // Set explicitly, because the umask may have cut the mode given to mkdir and mkdtemp makes
    // folders only their owner can enter.
    if (chmod(path.c_str(), mode) != 0)
        throw std::runtime_error("cannot set the mode of " + path + ": " + std::strerror(errno));
    if (!runningAsRoot()) return;
    const passwd* user = getpwnam(kServerUser);
    if (!user || chown(path.c_str(), user->pw_uid, user->pw_gid) != 0)
        throw std::runtime_error("cannot give " + path + " to the user " + kServerUser);
}

// A folder under the temporary folder that the server user may enter.
std::string temporaryParent() {
    std::string parent = QDir::tempPath().toStdString();
    struct stat info {};
    // For example, a root temporary folder of mode 0700 would shut the server user out, so /tmp is
    // taken instead.
    if (runningAsRoot() && (stat(parent.c_str(), &info) != 0 || !(info.st_mode & S_IXOTH)))
        parent = "/tmp";
    return parent;
}

} // namespace

bool PostgresCluster::Available() {
    if (serverBinDir().empty()) return false;
    if (runningAsRoot()) return getpwnam(kServerUser) != nullptr && !runuserPath().empty();
    return true;
}

// Made at the first call and stopped when the process exits. If the constructor throws, the
// pointer stays empty and the next call tries again.
PostgresCluster& PostgresCluster::Shared() {
    static std::unique_ptr<PostgresCluster> cluster;
    if (!cluster) cluster = std::make_unique<PostgresCluster>();
    return *cluster;
}

PostgresCluster::PostgresCluster() : m_binDir(serverBinDir()) {
    if (m_binDir.empty())
        throw std::runtime_error("no PostgreSQL server programs in /usr/lib/postgresql/*/bin");
    // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
    std::string pattern = temporaryParent() + "/vandorel-pg-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder: " +
                                 std::string(std::strerror(errno)));
    m_folder = pattern;
    m_dataDir = m_folder + "/data";
    m_socketDir = m_folder + "/socket";
    m_logFile = m_folder + "/server.log";
    // The destructor does not run for an object whose constructor throws, so the catch block has
    // to do its work.
    try {
        handOver(m_folder, 0711);
        if (mkdir(m_socketDir.c_str(), 0755) != 0)
            throw std::runtime_error("cannot make " + m_socketDir);
        handOver(m_socketDir, 0755);
        m_port = freePortNumber();

        const Outcome init = runProgram({m_binDir + "/initdb", "-D", m_dataDir, "-U", kServerUser,
                                         "-A", "trust", "-E", "UTF8", "--locale=C", "--no-sync"},
                                        m_folder);
        if (init.exitCode != 0) throw std::runtime_error("initdb failed:\n" + init.output);

        // Reached only through the socket in our folder; durability is of no use here.
        std::ofstream conf(m_dataDir + "/postgresql.conf", std::ios::app);
        // PostgreSQL takes the last value of a repeated setting, so lines added at the end
        // override those initdb wrote.
        conf << "\nlisten_addresses = ''\n"
             << "unix_socket_directories = '" << m_socketDir << "'\n"
             << "port = " << m_port << "\n"
             << "fsync = off\nsynchronous_commit = off\nfull_page_writes = off\n";
        // Closing first flushes the text, so a failed write shows in the check that follows.
        conf.close();
        if (!conf) throw std::runtime_error("cannot write the cluster's postgresql.conf");

        // With -w, pg_ctl returns once the server accepts connections, or fails after 60 seconds,
        // so createdb can follow at once.
        const Outcome start = runProgram(
            {m_binDir + "/pg_ctl", "-D", m_dataDir, "-l", m_logFile, "-w", "-t", "60", "start"},
            m_folder);
        // pg_ctl can give up waiting while the server is still coming up, and the catch block
        // stops it only when this is set.
        m_started = true; // stop it whatever pg_ctl said
        if (start.exitCode != 0)
            throw std::runtime_error("pg_ctl start failed:\n" + start.output + "\n" +
                                     readFile(m_logFile));
    } catch (...) {
        if (m_started)
            runProgram({m_binDir + "/pg_ctl", "-D", m_dataDir, "-m", "immediate", "stop"},
                       m_folder);
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
        throw;
    }
}

PostgresCluster::~PostgresCluster() {
    // The stop is waited for, so the server is gone before its folder is deleted; an immediate
    // stop will do, as the data is thrown away.
    if (m_started)
        runProgram({m_binDir + "/pg_ctl", "-D", m_dataDir, "-m", "immediate", "-w", "stop"},
                   m_folder);
    std::error_code ignored;
    fs::remove_all(m_folder, ignored);
}

// The databases are named test_1, test_2 and so on; a failed createdb still uses up its number.
// They are never dropped singly but go with the cluster.
QString PostgresCluster::NewDatabaseUrl() {
    const std::string name = "test_" + std::to_string(++m_databases);
    const Outcome created = runProgram({m_binDir + "/createdb", "-h", m_socketDir, "-p",
                                        std::to_string(m_port), "-U", kServerUser, name},
                                       m_folder);
    if (created.exitCode != 0)
        throw std::runtime_error("createdb " + name + " failed:\n" + created.output);
    return url(QString::fromStdString(name));
}

QString PostgresCluster::url(const QString& database) const {
    return QStringLiteral("postgresql://%1@:%2/%3?host=%4")
        .arg(QString::fromLatin1(kServerUser))
        .arg(m_port)
        .arg(database, QString::fromStdString(m_socketDir));
}
