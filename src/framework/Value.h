// The one dynamic value type of the system, for data that is truly dynamic: configuration tables,
// Command's variables, copies made by clone, attributes of markup records.
#pragma once

#include <nlohmann/json.hpp>

/// A JSON-like value: null, boolean, number, text, list or map (maps keep insertion order).
using Value = nlohmann::ordered_json;
