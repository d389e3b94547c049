/*
 * Runs Firebird service manager actions (sweep, data statistics, forced writes) on one database.
 * The constructor splits the connection's database string into the service name to attach to and
 * the database path. Each action builds a start block naming that path. run then attaches with the
 * user and password in a second block, starts the action, collects its text output line by line
 * and detaches. ServiceBlock wraps one parameter-block builder and checks the status after every
 * step.
 */
#include "db/ServiceManager.h"

#include <firebird/Interface.h>

#include <tuple>
#include <utility>

#include "db/ClientLibrary.h"
#include "db/InterfaceRef.h"
#include "db/Status.h"

namespace tce::db {

// A parameter block of the services API, built and kept for one call.
class ServiceBlock {
public:
    // The attachment's block (the builder writes its version).
    explicit ServiceBlock(ClientLibrary& client)
        : status_(client), builder_(client.util()->getXpbBuilder(status_.get(), Firebird::IXpbBuilder::SPB_ATTACH,
                                                                 nullptr, 0)) {
        status_.check();
    }
    // The block that starts `action`.
    ServiceBlock(ClientLibrary& client, unsigned char action)
        : status_(client), builder_(client.util()->getXpbBuilder(status_.get(), Firebird::IXpbBuilder::SPB_START,
                                                                 nullptr, 0)) {
        status_.check();
        builder_->insertTag(status_.get(), action);
        status_.check();
    }
    ~ServiceBlock() { builder_->dispose(); }
    ServiceBlock(const ServiceBlock&) = delete;
    ServiceBlock& operator=(const ServiceBlock&) = delete;

    ServiceBlock& text(unsigned char tag, const std::string& value) {
        // An empty value adds no tag at all, so an unset user or password is left out of the
        // attach block.
        if (!value.empty()) builder_->insertString(status_.get(), tag, value.c_str());
        status_.check();
        return *this;
    }
    ServiceBlock& number(unsigned char tag, int value) {
        builder_->insertInt(status_.get(), tag, value);
        status_.check();
        return *this;
    }
    ServiceBlock& byte(unsigned char tag, unsigned char value) {
        builder_->insertBytes(status_.get(), tag, &value, 1);
        status_.check();
        return *this;
    }
    unsigned length() { return builder_->getBufferLength(status_.get()); }
    const unsigned char* data() { return builder_->getBuffer(status_.get()); }

private:
    Status status_;
    Firebird::IXpbBuilder* builder_;
};

namespace {

// "host:path" and "host/port:path" name a server's database; a path alone (a drive letter
// included) the embedded engine's.
std::pair<std::string, std::string> ServiceAndPath(const std::string& database) {
    const auto colon = database.find(':');
    // "srv:/db/a.fdb" gives "srv:service_mgr" and "/db/a.fdb", and "srv/3050:/db" gives
    // "srv/3050:service_mgr" and "/db". No colon, or a colon at position 1 as in "C:\data\a.fdb",
    // means a local path and the plain "service_mgr".
    if (colon == std::string::npos || colon <= 1) return {"service_mgr", database};
    return {database.substr(0, colon) + ":service_mgr", database.substr(colon + 1)};
}

} // namespace

ServiceManager::ServiceManager(ClientLibrary& client, ConnectionParams params)
    : client_(client), params_(std::move(params)) {
    std::tie(service_, path_) = ServiceAndPath(params_.database);
}

ServiceManager ServiceManager::of(const Attachment& attachment) {
    return ServiceManager(attachment.client(),
                          {attachment.database_, attachment.user_, attachment.password_, attachment.charset_});
}

void ServiceManager::sweep() { run(isc_action_svc_repair, isc_spb_rpr_sweep_db); }

std::vector<std::string> ServiceManager::dataStatistics() {
    return run(isc_action_svc_db_stats, isc_spb_sts_data_pages | isc_spb_sts_record_versions);
}

void ServiceManager::setForcedWrites(bool on) {
    ServiceBlock start(client_, isc_action_svc_properties);
    // The write mode goes as a single byte, not an int, with the synchronous value chosen when
    // `on` is true.
    start.text(isc_spb_dbname, path_).byte(isc_spb_prp_write_mode, on ? isc_spb_prp_wm_sync : isc_spb_prp_wm_async);
    run(start);
}

std::vector<std::string> ServiceManager::run(unsigned char action, int options) {
    ServiceBlock start(client_, action);
    // The options go as one int, so several flags are combined with OR, as dataStatistics does.
    start.text(isc_spb_dbname, path_).number(isc_spb_options, options);
    return run(start);
}

std::vector<std::string> ServiceManager::run(ServiceBlock& start) {
    ServiceBlock attach(client_);
    attach.text(isc_spb_user_name, params_.user).text(isc_spb_password, params_.password);
    Status status(client_);
    InterfaceRef<Firebird::IService> service(
        client_.provider()->attachServiceManager(status.get(), service_.c_str(), attach.length(), attach.data()));
    status.check();

    service->start(status.get(), start.length(), start.data());
    status.check();

    // One line a call, until the action has ended (an empty line).
    std::vector<std::string> lines;
    const unsigned char ask[] = {isc_info_svc_line};
    for (;;) {
        unsigned char answer[1024 * 8];
        service->query(status.get(), 0, nullptr, sizeof ask, ask, sizeof answer, answer);
        status.check();
        if (answer[0] != isc_info_svc_line) break;
        // The reply starts with the item tag, then a two-byte little-endian length, then that many
        // bytes of text. Any other tag, or a zero length, ends the loop.
        const auto length = static_cast<std::size_t>(answer[1] | (answer[2] << 8));
        if (length == 0) break;
        lines.emplace_back(reinterpret_cast<const char*>(answer + 3), length);
    }
    service->detach(status.get());
    if (!status.failed()) service.closed();
    return lines;
}

} // namespace tce::db
