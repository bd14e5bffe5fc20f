// Builds event command lists for tests and fuzz seeds: one call per
// command of the table, named after its row (script.ShowMessage({}, "Hi")),
// or by table kind, at the current indent; blocks that indent their body
// and emit their case and end commands; and raw commands.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/commands/command_table.hpp"
#include "lcf/map/event_command.hpp"
#include "support/interpreter/table_commands.hpp"

namespace corvalen::interpreter::testing {

class EventScript {
 public:
  using Body = std::function<void(EventScript&)>;

  EventScript& add(CommandKind kind, std::vector<std::int32_t> parameters = {}, std::string text = {});

#define CORVALEN_EVENT_SCRIPT_CALL(name)                                                   \
  EventScript& name(std::vector<std::int32_t> parameters = {}, std::string text = {}) { \
    return add(CommandKind::name, std::move(parameters), std::move(text));              \
  }
  CORVALEN_TABLE_COMMANDS(CORVALEN_EVENT_SCRIPT_CALL)
#undef CORVALEN_EVENT_SCRIPT_CALL
  // Any code at any indent, as game data may hold it.
  EventScript& raw(std::int32_t code, std::vector<std::int32_t> parameters = {}, std::string text = {},
                   std::optional<std::int32_t> indent = std::nullopt);

  // ConditionalBranch with its parameters, the then-part, an optional
  // else-part (ElseBranch) and EndBranch.
  EventScript& branch(std::vector<std::int32_t> condition, const Body& then_part, const Body& else_part = {});
  // Loop, the body, and EndLoop; both carry the parameters, as the
  // extended loops read their kind from either.
  EventScript& loop(const std::vector<std::int32_t>& parameters, const Body& body);
  // ShowChoice with one ShowChoiceOption per option, then ShowChoiceEnd.
  EventScript& choice(const std::vector<std::string>& options, std::int32_t cancel,
                      const std::vector<Body>& bodies);
  // ShowInn followed by its Stay, NoStay and EndInn cases.
  EventScript& inn(std::vector<std::int32_t> parameters, const Body& stay, const Body& no_stay);
  // OpenShop followed by its Transaction, NoTransaction and EndShop cases.
  EventScript& shop(std::vector<std::int32_t> parameters, const Body& transaction, const Body& no_transaction);
  // EnemyEncounter followed by its VictoryHandler, EscapeHandler,
  // DefeatHandler and EndBattle cases; `backdrop`: the battle background
  // named by the command.
  EventScript& encounter(std::vector<std::int32_t> parameters, const Body& victory, const Body& escape,
                         const Body& defeat, std::string backdrop = {});

  std::vector<lcf::EventCommand> build() const { return commands_; }
  const std::vector<lcf::EventCommand>& commands() const { return commands_; }

 private:
  void nested(const Body& body);
  // A command whose result selects one of its cases, each case with its
  // body, then the block's end.
  EventScript& result_cases(CommandKind head, std::vector<std::int32_t> parameters,
                            std::initializer_list<std::pair<CommandKind, const Body*>> cases, CommandKind end,
                            std::string text = {});

  std::vector<lcf::EventCommand> commands_;
  std::int32_t indent_ = 0;
};

}  // namespace corvalen::interpreter::testing
