/*
 * Gathers an object and every object reachable from it, then builds one save request from those
 * that need saving and hands it to BackgroundRequest. collect and collectReferences call each
 * other and share a visited set. The work lambda only calls the store. The done lambda writes the
 * saved ids and dates back into the objects, marks uploaded files as stored and persists the
 * current user when it was among them.
 */
#include "backend/SaveOperation.h"

#include "backend/BackgroundRequest.h"
#include "backend/Client.h"
#include "backend/File.h"
#include "backend/Result.h"
#include "backend/SaveEntryBuilder.h"
#include "backend/User.h"
#include "backend/store/Store.h"

namespace backend {

void SaveOperation::collect(const std::shared_ptr<Object>& object, std::set<const Object*>& visited,
                            std::vector<std::shared_ptr<Object>>& toSave) {
    // Keyed by raw pointer, so an object met again through a cycle or a second reference is
    // neither added nor walked a second time.
    if (!visited.insert(object.get()).second)
        return;
    // An empty objectId means the object was never saved, so it is included even when it has no
    // changes.
    if (object->isDirty() || object->objectId().empty())
        toSave.push_back(object);
    // References are walked even when this object is clean, so a clean parent still brings in its
    // changed children.
    for (auto& [key, value] : object->values())
        collectReferences(value, visited, toSave);
}

void SaveOperation::collectReferences(const Value& value, std::set<const Object*>& visited,
                                      std::vector<std::shared_ptr<Object>>& toSave) {
    if (auto* list = value.list()) {
        for (auto& item : *list)
            collectReferences(item, visited, toSave);
    } else if (auto object = value.object()) {
        collect(object, visited, toSave);
    }
}

using Saved = std::vector<store::SavedRecord>;

void SaveOperation::start(const std::shared_ptr<Object>& root, Object::SaveCompletion completion) {
    auto client = Client::sharedPointer();
    // A configuration error ends the save before anything is collected; the completion receives it
    // through BackgroundRequest::later rather than from inside this call.
    if (auto problem = client->configurationError()) {
        BackgroundRequest::later([problem, completion = std::move(completion)] {
            if (completion)
                completion(false, problem);
        });
        return;
    }
    std::set<const Object*> visited;
    std::vector<std::shared_ptr<Object>> toSave;
    collect(root, visited, toSave);
    auto builder = std::make_shared<SaveEntryBuilder>();
    for (auto& object : toSave)
        builder->add(object);

    std::function<Result<Saved>()> work = [store = client->store(), credentials = client->credentials(),
                                           builder] {
        return store->save(credentials, builder->request());
    };
    // Only a weak pointer to the client is held. If the client is gone, the outcome still reaches
    // the completion, but error noting and persisting are skipped.
    std::function<void(Result<Saved>)> done = [builder, weakClient = std::weak_ptr<Client>(client),
                                               completion = std::move(completion)](Result<Saved> result) {
        auto client = weakClient.lock();
        if (!result.ok()) {
            if (client)
                client->noteRequestError(result.error());
            if (completion)
                completion(false, result.error());
            return;
        }
        auto& snapshots = builder->snapshots();
        bool savedCurrentUser = false;
        // Records are paired with snapshots by position, in the order add() was called; the loop
        // stops at the shorter of the two lists.
        for (std::size_t i = 0; i < snapshots.size() && i < result.value().size(); ++i) {
            auto& saved = result.value()[i];
            snapshots[i].object->didSave(saved.objectId, Date(saved.createdAt), Date(saved.updatedAt),
                                         snapshots[i].versions);
            if (client && snapshots[i].object == client->currentUser())
                savedCurrentUser = true;
        }
        for (auto& file : builder->newFiles())
            file->didStore();
        if (savedCurrentUser)
            client->persistCurrentUser();
        if (completion)
            completion(true, std::nullopt);
    };
    BackgroundRequest::run(std::move(work), std::move(done));
}

} // namespace backend
