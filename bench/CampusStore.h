#pragma once

// A store full of students for the benchmarks, made once and kept in the temporary folder under a
// name that carries its version (delete tavrin-bench-*.sqlite there to remake it). The records and
// accounts are written through the store's own tables in one transaction: signing 100,000 students
// up one by one would hash as many passwords and commit as many times.

#include "backend/User.h"
#include "backend/store/AccountTable.h"
#include "backend/store/ApplicationTable.h"
#include "backend/store/Database.h"
#include "backend/store/FileTable.h"
#include "backend/store/PasswordHasher.h"
#include "backend/store/RecordTable.h"
#include "backend/store/StoredValue.h"
#include "backend/store/Transaction.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CampusStore {
public:
    static constexpr const char* ApplicationId = "Tavrin0Bench0Application0Identifier00001";
    static constexpr const char* ClientKey = "Tavrin0Bench0Client0Key00000000000000001";
    // Every student's password; "student<i>" is the user name of student i.
    static constexpr const char* Password = "password";
    using ValuesOf = std::function<nlohmann::json(int student)>;
    // A student's stored "profilePicture" data; empty for none.
    using PictureOf = std::function<std::vector<std::uint8_t>(int student)>;

    static std::string username(int student) { return "student" + std::to_string(student); }

    // The store named so, holding `count` students with these record values (and pictures).
    static std::filesystem::path ensure(const std::string& name, int count, const ValuesOf& valuesOf,
                                        const PictureOf& pictureOf = {}) {
        auto path = std::filesystem::temp_directory_path() / ("tavrin-bench-" + name + ".sqlite");
        if (std::filesystem::exists(path))
            return path;
        auto building = path;
        building += ".building";
        removeFiles(building);
        using namespace backend::store;
        StoreOptions options;
        options.durableWrites = false;
        {
            Database database(building, options);
            ApplicationTable(database).registerApplication(ApplicationId, ClientKey);
            auto hash = PasswordHasher(StoreOptions::PasswordCost::Minimum).hash(Password);
            Transaction transaction(database);
            AccountTable accounts(database);
            RecordTable records(database);
            FileTable files(database);
            for (int student = 0; student < count; ++student) {
                auto id = "benchuser" + std::to_string(student);
                accounts.insert({id, username(student), username(student) + "@example.edu", hash});
                auto values = valuesOf(student);
                values["username"] = username(student);
                if (auto picture = pictureOf ? pictureOf(student) : std::vector<std::uint8_t>{};
                    !picture.empty()) {
                    auto fileId = "benchpicture" + std::to_string(student);
                    files.insert({fileId, "image.png",
                                  std::make_shared<const std::vector<std::uint8_t>>(std::move(picture))},
                                 id);
                    values["profilePicture"] = StoredValue::file(fileId, "image.png");
                }
                records.insert(backend::User::ClassName, id, id, values, 1'700'000'000.0 + student);
            }
            transaction.commit();
        }
        removeFiles(building, false);
        std::filesystem::rename(building, path);
        return path;
    }

private:
    static void removeFiles(const std::filesystem::path& store, bool includingStore = true) {
        if (includingStore)
            std::filesystem::remove(store);
        for (auto* suffix : {"-wal", "-shm"})
            std::filesystem::remove(store.string() + suffix);
    }
};
