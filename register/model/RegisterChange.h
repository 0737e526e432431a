#pragma once
// What a step of the history did to the register, as the views need to know
// it: they bring themselves up to date from this alone.
#include <cstdint>
#include <span>

struct RegisterChange {
  enum class Kind : std::uint8_t {
    Added,      // banks appended behind the live ones, from Place on
    Changed,    // one bank replaced in place (Place)
    Removed,    // banks taken out (Places, ascending, when known)
    Reordered,  // the live banks put into another order
    Replaced,   // the whole register replaced (a load)
  };
  Kind What = Kind::Replaced;
  std::int32_t Place = -1;
  // Where the removed banks stood before; empty when the step does not keep
  // them in that form (the bankrupts' exchanges). Valid during the call.
  std::span<const std::int32_t> Places;
  // Done again by an undo or a redo rather than by a command; Undone: by
  // an undo, so that the register went the other way.
  bool Replayed = false;
  bool Undone = false;

  static RegisterChange Of(Kind what, std::int32_t place = -1) {
    RegisterChange change;
    change.What = what;
    change.Place = place;
    return change;
  }
};
