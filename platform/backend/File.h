#pragma once

#include "backend/Error.h"
#include "foundation/Object.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace backend {

class FileDataReader;

// A stored file: a name and up to MaximumSize bytes of data. A new file is stored with the first save of
// an object that refers to it; a file that arrived with a fetched record fetches its data on request.
class File : public foundation::Object {
public:
    static constexpr std::size_t MaximumSize = 10'485'760;
    using Data = std::vector<std::uint8_t>;
    using DataCompletion = std::function<void(std::optional<Data> data, std::optional<Error> error)>;

    // Nothing when the data is larger than MaximumSize; the error, when asked for, says why.
    static std::shared_ptr<File> create(const std::string& name, Data data);
    static std::shared_ptr<File> create(const std::string& name, Data data, std::optional<Error>& error);
    // A file known by its store id, as it arrives inside a fetched record.
    static std::shared_ptr<File> createStored(const std::string& fileId, const std::string& name);

    const std::string& name() const { return m_name; }
    // The store's id of the file (chosen when it is made, kept once stored).
    const std::string& fileId() const { return m_fileId; }
    bool isStored() const { return m_stored; }
    bool isDataAvailable() const { return m_data != nullptr; }

    // Completion later on the main run loop: the data, or nothing and an error. The file keeps the data.
    void getDataInBackground(DataCompletion completion);

    // Reads the data on the worker pool a chunk at a time, for a reader that checks it as it arrives and
    // keeps what it makes of it rather than the bytes: `work` pulls as much as it wants from the reader,
    // and may stop early, then `completion` runs on the main run loop with nothing, or the error that
    // stopped the reading (a failed fetch). The file keeps no copy of the data.
    using ReadWork = std::function<void(FileDataReader& reader)>;
    using ReadCompletion = std::function<void(std::optional<Error> error)>;
    void readDataInBackground(ReadWork work, ReadCompletion completion);

    // --- Used by the client. ---
    std::shared_ptr<const Data> data() const { return m_data; }
    void didStore() { m_stored = true; }
    void didFetch(std::shared_ptr<const Data> data) { m_data = std::move(data); }

private:
    File(std::string fileId, std::string name, std::shared_ptr<const Data> data, bool stored);

    std::string m_fileId;
    std::string m_name;
    std::shared_ptr<const Data> m_data;
    bool m_stored;
};

} // namespace backend
