// Plug-in sessions for the session tests: built with a fake clock over a
// temporary save folder, with callbacks that record what the host is told
// and may run a test's code from inside the callback.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ios/c_api/runtime_fixture.hpp"
#include "ios/session/plugin_session.hpp"
#include "support/base/test_paths.hpp"

namespace corvalen::ios::test {

struct HostEvent {
  std::string name;
  std::string json;
};

struct HostLogLine {
  std::int32_t level;
  std::string tag;
  std::string message;
};

// What the host's callbacks saw; `during_log` and `during_event` run inside
// the callbacks.
struct HostRecorder {
  std::vector<HostEvent> events;
  std::vector<HostLogLine> logs;
  std::function<void()> during_log;
  std::function<void()> during_event;

  static void on_log(void* user, std::int32_t level, const char* tag, const char* message) {
    auto& self = *static_cast<HostRecorder*>(user);
    self.logs.push_back({level, tag, message});
    if (self.during_log) self.during_log();
  }
  static void on_event(void* user, const char* name, const char* json) {
    auto& self = *static_cast<HostRecorder*>(user);
    self.events.push_back({name, json});
    if (self.during_event) self.during_event();
  }
  HostCallbacks callbacks() { return HostCallbacks{this, &on_log, &on_event, {}}; }

  std::vector<std::string> event_names() const {
    std::vector<std::string> names;
    for (const HostEvent& event : events) names.push_back(event.name);
    return names;
  }
};

struct SessionDeleter {
  void operator()(PluginSession* session) const { destroy_session(session); }
};
using SessionPtr = std::unique_ptr<PluginSession, SessionDeleter>;

class SessionTest : public RuntimeTest {
 protected:
  // A record over this test's folders; the options text is kept alive here.
  HostInitRecord record_for(const std::string& game, std::string options_json = "") {
    options_ = std::move(options_json);
    game_ = game;
    HostInitRecord record{};
    record.game_root = game_.c_str();
    record.save_root = save_root.c_str();
    record.options_json = options_.c_str();
    return record;
  }

  SessionPtr build(const HostInitRecord& record, const HostCallbacks* callbacks) {
    return SessionPtr(build_session(&record, callbacks, [] { return std::make_unique<corvalen::test::FakeClock>(); }));
  }

  // A session on the demo game with the recorder's callbacks, logos off.
  SessionPtr demo_session(std::string options_json = R"({"startup_logos":0})") {
    callbacks_ = recorder.callbacks();
    return build(record_for(demo, std::move(options_json)), &callbacks_);
  }

  std::string demo = (corvalen::test::test_data_dir() / "games" / "demo").string();
  HostRecorder recorder;

 private:
  std::string game_;
  std::string options_;
  HostCallbacks callbacks_{};
};

}  // namespace corvalen::ios::test
