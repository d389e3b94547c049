/*
 * Wraps one Firebird status object taken from the client's master interface and disposed with this
 * object. Callers pass get() to an API call, then ask failed() or check(). error() formats the
 * message, collects the codes and clears the wrapper, so the same Status can serve the next call.
 */
#include "db/Status.h"

#include <string>
#include <utility>
#include <vector>

namespace tce::db {

Status::Status(ClientLibrary& client)
    : client_(client), status_(client.master()->getStatus()), wrapper_(status_) {}

Status::~Status() { status_->dispose(); }

bool Status::failed() const {
    // Only the error bit counts: a status holding only warnings is not a failure.
    return (const_cast<Firebird::CheckStatusWrapper&>(wrapper_).getState() &
            Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::clear() { wrapper_.init(); }

DbError Status::error() {
    char buffer[2048];
    const unsigned length = client_.util()->formatStatus(buffer, sizeof buffer, status_);
    std::string message(buffer, length);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    const std::intptr_t* vector = wrapper_.getErrors();
    const int sqlCode = client_.sqlCode(vector);
    // The first GDS code only when the vector opens with one; otherwise 0.
    const std::intptr_t gdsCode = vector[0] == isc_arg_gds ? vector[1] : 0;
    std::vector<std::intptr_t> gdsCodes;
    // Each cluster is a tag and one value, except isc_arg_cstring, which carries a length and a
    // pointer, hence the step of 3.
    for (const std::intptr_t* at = vector; *at != isc_arg_end; at += *at == isc_arg_cstring ? 3 : 2)
        if (*at == isc_arg_gds)
            gdsCodes.push_back(at[1]);
    // Cleared before returning, so a caught error leaves the status ready for another call.
    clear();
    return DbError(message, sqlCode, gdsCode, std::move(gdsCodes));
}

void Status::check() {
    if (failed()) throw error();
}

} // namespace tce::db
