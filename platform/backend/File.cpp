/*
 * Makes files that hold their bytes in memory or are known only by a store id, and delivers their
 * data on request. When the data is already held, it is handed over without a request. Otherwise
 * the store call runs on the worker pool, with the store and credentials copied from the shared
 * client. Completions run afterwards on the main run loop. Failed store calls go through the
 * client's noteRequestError, so an ended session is forgotten.
 */
#include "backend/File.h"

#include "backend/BackgroundRequest.h"
#include "backend/Client.h"
#include "backend/FileDataReader.h"
#include "backend/RandomIdentifier.h"
#include "backend/Result.h"
#include "backend/store/Store.h"

namespace backend {

File::File(std::string fileId, std::string name, std::shared_ptr<const Data> data, bool stored)
    : m_fileId(std::move(fileId)), m_name(std::move(name)), m_data(std::move(data)), m_stored(stored) {}

std::shared_ptr<File> File::create(const std::string& name, Data data) {
    std::optional<Error> ignored;
    // Callers that do not ask for the reason still get nothing back for oversized data.
    return create(name, std::move(data), ignored);
}

std::shared_ptr<File> File::create(const std::string& name, Data data, std::optional<Error>& error) {
    // The limit is inclusive: exactly MaximumSize bytes are accepted and one more byte is refused.
    if (data.size() > MaximumSize) {
        error = Error::fileTooLarge();
        return nullptr;
    }
    // Clears any error left from an earlier call, so the caller's optional describes this call
    // alone.
    error.reset();
    auto shared = std::make_shared<const Data>(std::move(data));
    return std::shared_ptr<File>(
        new File(RandomIdentifier::alphanumeric(24), name, std::move(shared), false));
}

std::shared_ptr<File> File::createStored(const std::string& fileId, const std::string& name) {
    // A stored file starts with no data; the first getDataInBackground fetches it.
    return std::shared_ptr<File>(new File(fileId, name, nullptr, true));
}

void File::getDataInBackground(DataCompletion completion) {
    if (m_data) {
        // Even held data is delivered through later(), so the completion never runs before this
        // method returns.
        BackgroundRequest::later([data = m_data, completion = std::move(completion)] {
            if (completion)
                completion(*data, std::nullopt);
        });
        return;
    }
    auto& client = Client::shared();
    if (auto problem = client.configurationError()) {
        // A configuration problem is reported the same deferred way, without reaching the store.
        BackgroundRequest::later([problem, completion = std::move(completion)] {
            if (completion)
                completion(std::nullopt, problem);
        });
        return;
    }
    auto self = sharedAs<File>();
    // The work captures the store, credentials and id by value, so the worker never touches the
    // client or this file.
    std::function<Result<Data>()> work = [store = client.store(), credentials = client.credentials(),
                                          fileId = m_fileId] {
        return store->fetchFile(credentials, fileId);
    };
    // The strong self keeps the file alive until the fetched data is cached. The weak client
    // reference does not keep a replaced client alive.
    std::function<void(Result<Data>)> done = [self,
                                              weakClient = std::weak_ptr<Client>(Client::sharedPointer()),
                                              completion = std::move(completion)](Result<Data> result) {
        if (!result.ok()) {
            if (auto client = weakClient.lock())
                client->noteRequestError(result.error());
            if (completion)
                completion(std::nullopt, result.error());
            return;
        }
        auto data = std::make_shared<const Data>(std::move(result.value()));
        // Caching the data makes later calls take the in-memory path and skip the store.
        self->didFetch(data);
        if (completion)
            completion(*data, std::nullopt);
    };
    BackgroundRequest::run(std::move(work), std::move(done));
}

void File::readDataInBackground(ReadWork work, ReadCompletion completion) {
    using Outcome = std::optional<Error>;
    if (m_data) {
        // The shared data pointer is captured, so the bytes stay alive while the worker reads even
        // if the file replaces or drops its own copy.
        std::function<Outcome()> readHeld = [data = m_data, work = std::move(work)] {
            FileDataReader reader(data);
            work(reader);
            return reader.error();
        };
        std::function<void(Outcome)> done = [completion = std::move(completion)](Outcome error) {
            if (completion)
                completion(std::move(error));
        };
        // In-memory reading also runs on the worker pool, so `work` always runs off the main run
        // loop.
        BackgroundRequest::run(std::move(readHeld), std::move(done));
        return;
    }
    auto& client = Client::shared();
    if (auto problem = client.configurationError()) {
        BackgroundRequest::later([problem, completion = std::move(completion)] {
            if (completion)
                completion(problem);
        });
        return;
    }
    std::function<Outcome()> readStored = [store = client.store(), credentials = client.credentials(),
                                           fileId = m_fileId, work = std::move(work)]() -> Outcome {
        auto opened = store->openFile(credentials, fileId);
        // A failed open returns its error without running `work`.
        if (!opened.ok())
            return opened.error();
        FileDataReader reader(std::move(opened.value()));
        work(reader);
        return reader.error();
    };
    // Unlike getDataInBackground, nothing is handed to didFetch here, so each call reads from the
    // store again.
    std::function<void(Outcome)> done = [weakClient = std::weak_ptr<Client>(Client::sharedPointer()),
                                         completion = std::move(completion)](Outcome error) {
        if (error) {
            if (auto client = weakClient.lock())
                client->noteRequestError(*error);
        }
        if (completion)
            completion(std::move(error));
    };
    BackgroundRequest::run(std::move(readStored), std::move(done));
}

} // namespace backend
