#pragma once
#include <string>
#include <vector>

#include "db/Attachment.h"

namespace tce::db {

class ClientLibrary;
class ServiceBlock;

// The services manager of the engine or server that holds one database (Firebird's services API):
// work on the database as a whole, not through an attachment of it.
class ServiceManager {
public:
    // The manager of `params.database`: "host:path" / "host/port:path" that server's, a file path
    // the embedded engine's. Nothing is attached until a call.
    ServiceManager(ClientLibrary& client, ConnectionParams params);
    // The manager of the database of `attachment`, reached with the same user and password.
    static ServiceManager of(const Attachment& attachment);

    // A sweep of the database, to its end: the record versions of rolled-back (dead) transactions
    // are removed and the oldest interesting transaction moves up to the oldest active one.
    // Throws DbError.
    void sweep();
    // The page statistics of the data (gstat's), with the record versions: one text a line.
    // Throws DbError.
    std::vector<std::string> dataStatistics();
    // Forced writes on (every page written to the disk before the engine goes on) or off (written
    // through the system's cache). Throws DbError; the database must not be attached elsewhere.
    void setForcedWrites(bool on);

private:
    // Starts `action` on the database with the options and collects what it reports, to its end.
    std::vector<std::string> run(unsigned char action, int options);
    // Starts the action of the block `start` and collects what it reports, to its end.
    std::vector<std::string> run(ServiceBlock& start);

    ClientLibrary& client_;
    ConnectionParams params_;
    std::string service_;  // the services manager's name
    std::string path_;     // the database as the manager names it
};

} // namespace tce::db
