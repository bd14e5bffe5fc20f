/*
 * Turns an InterpreterRequest into one line of text. std::visit picks the Visitor overload for the
 * alternative the variant holds; that overload passes the type's name and its payload, made into
 * text by field() or quoted(), to render(), which joins them. Visitor has one overload per
 * alternative, so an alternative added to the variant without one here stops the build.
 */
#include "interpreter/core/interpreter_request.hpp"

#include <fmt/format.h>

#include <utility>

namespace corvalen::interpreter {

namespace {

struct RequestField {
  // Already formatted as text, so that render() treats integers and quoted strings alike.
  std::string_view name;
  std::string value;
};

std::string quoted(std::string_view text) { return fmt::format("\"{}\"", text); }

template <typename... Fields>
std::string render(std::string_view name, Fields&&... fields) {
  if constexpr (sizeof...(Fields) == 0) {
    return std::string(name);
  } else {
    std::string text = fmt::format("{} {{", name);
    // Cleared by the comma operator inside the fold, after the first field is appended, so a comma
    // goes before each later field. For Load with slot 3 the text grows from "Load {" to "Load {
    // save_slot: 3" and ends as "Load { save_slot: 3 }".
    bool first = true;
    ((text += fmt::format("{} {}: {}", first ? "" : ",", fields.name, fields.value), first = false), ...);
    return text + " }";
  }
}

RequestField field(std::string_view name, std::int32_t value) { return {name, fmt::format("{}", value)}; }

}  // namespace

std::string to_debug_text(const InterpreterRequest& request) {
  using namespace requests;
  struct Visitor {
    std::string operator()(const None&) const { return render("None"); }
    std::string operator()(const ShowScreen& r) const {
      return render("ShowScreen", field("transition_type", r.transition_type));
    }
    std::string operator()(const EraseScreen& r) const {
      return render("EraseScreen", field("transition_type", r.transition_type));
    }
    std::string operator()(const CallInn&) const { return render("CallInn"); }
    std::string operator()(const QuickTeleport& r) const {
      return render("QuickTeleport", field("map_id", r.map_id), field("x", r.x), field("y", r.y));
    }
    std::string operator()(const ToTitle&) const { return render("ToTitle"); }
    std::string operator()(const ExitGame&) const { return render("ExitGame"); }
    std::string operator()(const TerminateBattle& r) const {
      return render("TerminateBattle", field("result", r.result));
    }
    std::string operator()(const Save& r) const {
      return render("Save", field("save_slot", r.save_slot), field("save_result_var", r.save_result_var));
    }
    std::string operator()(const Load& r) const { return render("Load", field("save_slot", r.save_slot)); }
    std::string operator()(const Yield&) const { return render("Yield"); }
    std::string operator()(const YieldRepeat&) const { return render("YieldRepeat"); }
    std::string operator()(const CloneMapEvent& r) const {
      // The name is built as a RequestField directly because field() takes only integers; the
      // quotes keep an empty name visible.
      return render("CloneMapEvent", RequestField{"name", quoted(r.name)}, field("src_event_id", r.src_event_id),
                    field("target_event_id", r.target_event_id), field("map_id", r.map_id), field("x", r.x),
                    field("y", r.y));
    }
    std::string operator()(const DestroyMapEvent& r) const {
      return render("DestroyMapEvent", field("target_event_id", r.target_event_id));
    }
  };
  return std::visit(Visitor{}, request);
}

}  // namespace corvalen::interpreter
