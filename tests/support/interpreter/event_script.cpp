/*
 * Appends event commands to one flat list, where block structure shows only through each command's
 * indent and the closing commands. All commands pass through raw, which stamps the current indent;
 * nested raises that indent around a body and lowers it again. The block builders write their
 * head, each case with a nested body, and the end command at the indent they were called at.
 */
#include "support/interpreter/event_script.hpp"

#include <utility>

namespace corvalen::interpreter::testing {

EventScript& EventScript::add(CommandKind kind, std::vector<std::int32_t> parameters, std::string text) {
  return raw(static_cast<std::int32_t>(kind), std::move(parameters), std::move(text));
}

// A given indent applies to this one command and leaves indent_ as it was for the next.
EventScript& EventScript::raw(std::int32_t code, std::vector<std::int32_t> parameters, std::string text,
                              std::optional<std::int32_t> indent) {
  commands_.push_back(lcf::EventCommand{code, indent.value_or(indent_), std::move(text), std::move(parameters)});
  return *this;
}

// The body gets this same script, so blocks may be nested to any depth. An empty body still yields
// its END: a branch at indent 0 without commands gives ConditionalBranch at 0, END at 1, EndBranch
// at 0.
void EventScript::nested(const Body& body) {
  ++indent_;
  if (body) body(*this);
  // Every block body ends with an END at its indent, as the editor saves it.
  add(CommandKind::END);
  --indent_;
}

EventScript& EventScript::branch(std::vector<std::int32_t> condition, const Body& then_part, const Body& else_part) {
  add(CommandKind::ConditionalBranch, std::move(condition));
  nested(then_part);
  if (else_part) {
    add(CommandKind::ElseBranch);
    nested(else_part);
  }
  return add(CommandKind::EndBranch);
}

EventScript& EventScript::loop(const std::vector<std::int32_t>& parameters, const Body& body) {
  add(CommandKind::Loop, parameters);
  nested(body);
  return add(CommandKind::EndLoop, parameters);
}

EventScript& EventScript::choice(const std::vector<std::string>& options, std::int32_t cancel,
                                 const std::vector<Body>& bodies) {
  add(CommandKind::ShowChoice, {cancel});
  for (std::size_t i = 0; i < options.size(); ++i) {
    add(CommandKind::ShowChoiceOption, {static_cast<std::int32_t>(i)}, options[i]);
    // Options without a body of their own get an empty one; bodies beyond the last option are
    // ignored.
    nested(i < bodies.size() ? bodies[i] : Body{});
  }
  return add(CommandKind::ShowChoiceEnd);
}

EventScript& EventScript::result_cases(CommandKind head, std::vector<std::int32_t> parameters,
                                       std::initializer_list<std::pair<CommandKind, const Body*>> cases,
                                       CommandKind end, std::string text) {
  add(head, std::move(parameters), std::move(text));
  // The cases hold pointers to the caller's bodies, which outlive this call, so no std::function
  // is copied.
  for (const auto& [kind, body] : cases) {
    add(kind);
    nested(*body);
  }
  return add(end);
}

EventScript& EventScript::inn(std::vector<std::int32_t> parameters, const Body& stay, const Body& no_stay) {
  return result_cases(CommandKind::ShowInn, std::move(parameters),
                      {{CommandKind::Stay, &stay}, {CommandKind::NoStay, &no_stay}}, CommandKind::EndInn);
}

EventScript& EventScript::shop(std::vector<std::int32_t> parameters, const Body& transaction,
                               const Body& no_transaction) {
  return result_cases(CommandKind::OpenShop, std::move(parameters),
                      {{CommandKind::Transaction, &transaction}, {CommandKind::NoTransaction, &no_transaction}},
                      CommandKind::EndShop);
}

EventScript& EventScript::encounter(std::vector<std::int32_t> parameters, const Body& victory, const Body& escape,
                                    const Body& defeat, std::string backdrop) {
  return result_cases(CommandKind::EnemyEncounter, std::move(parameters),
                      {{CommandKind::VictoryHandler, &victory},
                       {CommandKind::EscapeHandler, &escape},
                       {CommandKind::DefeatHandler, &defeat}},
                      CommandKind::EndBattle, std::move(backdrop));
}

}  // namespace corvalen::interpreter::testing
