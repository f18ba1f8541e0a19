/*
 * Helpers shared by the UI tests. Journal keeps strings in order. RecordingScreen is a view
 * controller that appends "name.event" to a shared journal at each life-cycle callback, then runs
 * its optional inside hook with the event name. CountingTarget is a responder whose two actions
 * bump counters; it resolves them by name through a static ActionTable and passes other names on
 * to Responder. Both classes have private constructors and are built only through create, so each
 * instance lives in a shared_ptr.
 */
#pragma once

#include "ui/ActionTable.h"
#include "ui/Button.h"
#include "ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// What the test screens did, in order.
class Journal {
public:
    void add(const std::string& entry) { m_entries.push_back(entry); }
    void clear() { m_entries.clear(); }
    const std::vector<std::string>& entries() const { return m_entries; }
    // Puts ", " between entries, so the entries "A.viewDidLoad" and "A.willAppear" give
    // "A.viewDidLoad, A.willAppear", and an empty journal gives an empty string.
    std::string text() const {
        std::string joined;
        for (const auto& entry : m_entries)
            joined += (joined.empty() ? "" : ", ") + entry;
        return joined;
    }

private:
    std::vector<std::string> m_entries;
};

// A screen that writes its life cycle into a journal, and runs an optional check inside each call.
class RecordingScreen : public ui::ViewController {
public:
    static std::shared_ptr<RecordingScreen> create(std::string name, std::shared_ptr<Journal> journal) {
        auto screen = std::shared_ptr<RecordingScreen>(new RecordingScreen());
        screen->m_name = std::move(name);
        screen->m_journal = std::move(journal);
        screen->setTitle(screen->m_name);
        return screen;
    }

    // Runs after each journal entry with the bare event name, for example "willAppear", so a test
    // can act or check state from inside a life-cycle call; when it is empty, nothing runs.
    std::function<void(const std::string& event)> inside;

    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool animated) override {
        // The base call comes before note, so whatever the base does has already happened when the
        // entry is written and inside runs.
        ViewController::viewWillAppear(animated);
        note("willAppear");
    }
    void viewDidAppear(bool animated) override {
        ViewController::viewDidAppear(animated);
        note("didAppear");
    }
    void viewWillDisappear(bool animated) override {
        ViewController::viewWillDisappear(animated);
        note("willDisappear");
    }
    void viewDidDisappear(bool animated) override {
        ViewController::viewDidDisappear(animated);
        note("didDisappear");
    }

private:
    RecordingScreen() = default;
    void note(const std::string& event) {
        // The entry is written before inside runs, so a hook that reads the journal already sees
        // its own event.
        m_journal->add(m_name + "." + event);
        if (inside)
            inside(event);
    }
    std::string m_name;
    std::shared_ptr<Journal> m_journal;
};

// A target with two actions that counts what it receives.
class CountingTarget : public ui::Responder {
public:
    static std::shared_ptr<CountingTarget> create() {
        return std::shared_ptr<CountingTarget>(new CountingTarget());
    }

    int taps = 0;
    int plainCalls = 0;
    std::shared_ptr<foundation::Object> lastSender;

    ui::ActionHandler actionNamed(const std::string& name) override {
        // The table is built on the first call and shared by all instances. When bind finds no
        // entry for the name, the handler it returns tests false and the name goes on to
        // Responder.
        static const ui::ActionTable<CountingTarget> table{
            {"tapped:", &CountingTarget::tapped},
            {"plain", &CountingTarget::plain},
        };
        if (auto handler = table.bind(*this, name))
            return handler;
        return Responder::actionNamed(name);
    }

private:
    CountingTarget() = default;
    void tapped(const ui::Sender& sender) {
        ++taps;
        // Keeps the sender so that a test can check which object sent the action.
        lastSender = sender;
    }
    void plain() { ++plainCalls; }
};
