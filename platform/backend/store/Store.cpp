#include "backend/store/Store.h"

#include "backend/store/Database.h"

namespace backend::store {

Store::Store(std::filesystem::path path, StoreOptions options)
    : m_path(std::move(path)), m_options(options) {}
Store::~Store() = default;

std::optional<Error> Store::registerApplication(const std::string&, const std::string&) {
    return Error::storeUnreachable();
}
Result<Session> Store::signUp(const Credentials&, const SaveEntry&, const std::vector<FileUpload>&) {
    return Error::storeUnreachable();
}
Result<Session> Store::logIn(const Credentials&, const std::string&, const std::string&) {
    return Error::storeUnreachable();
}
std::optional<Error> Store::logOut(const Credentials&) {
    return Error::storeUnreachable();
}
Result<std::vector<SavedRecord>> Store::save(const Credentials&, const SaveRequest&) {
    return Error::storeUnreachable();
}
Result<std::vector<RecordData>> Store::find(const Credentials&, const QuerySpec&, std::size_t, std::size_t) {
    return Error::storeUnreachable();
}
Result<Store::Data> Store::fetchFile(const Credentials&, const std::string&) {
    return Error::storeUnreachable();
}

} // namespace backend::store
