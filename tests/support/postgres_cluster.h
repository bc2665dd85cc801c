#pragma once
// PostgresCluster, a throwaway PostgreSQL cluster for the server's tests: initdb into a
// temporary folder, trust authentication, a Unix socket in that folder and no TCP at all,
// started with pg_ctl and stopped (immediately) and removed when the object goes. The server
// programs come from the newest /usr/lib/postgresql/<version>/bin. Under root they run as the
// "postgres" user (PostgreSQL refuses to run as root).
//
// Starting a cluster takes a second or two: a test program shares one (Shared) and makes a
// fresh database for every test (NewDatabaseUrl).

#include <QString>
#include <string>

class PostgresCluster {
public:
    // Whether the PostgreSQL server programs are installed (and, under root, whether the
    // "postgres" user exists to run them).
    static bool Available();
    // The test program's cluster, started at the first call, stopped when the program ends.
    // Throws std::runtime_error (with the server's log) when it does not start.
    static PostgresCluster& Shared();

    PostgresCluster(); // throws std::runtime_error when the cluster does not start
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    // Creates a new empty database and gives its address for TServerStorage::Open.
    QString NewDatabaseUrl();
    // The address of a database of this cluster: postgresql://postgres@:PORT/NAME?host=DIR.
    QString url(const QString& database) const;

    std::string SocketDirectory() const { return m_socketDir; }
    int Port() const { return m_port; }

private:
    std::string m_binDir;
    std::string m_folder; // everything the cluster has: data, socket, log
    std::string m_dataDir;
    std::string m_socketDir;
    std::string m_logFile;
    int m_port = 0;
    int m_databases = 0;
    bool m_started = false;
};
