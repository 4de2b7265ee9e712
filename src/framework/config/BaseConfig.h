// Configuration records: objects made from one entry of a static configuration table, keyed by id,
// read through accessors.
#pragma once

#include "src/framework/ClassBase.h"
#include "src/framework/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

/// A field-by-field view of one table entry: reads what it lacks from the entry, keeps what is
/// written to it.
class ConfigView {
  public:
    ConfigView() = default;
    ConfigView(std::shared_ptr<const Value> table, const Value* entry)
        : table_(std::move(table)), entry_(entry) {}
    /// The field: written here, else the entry's, else null.
    Value get(const std::string& field) const;
    /// Writes a field of this view only.
    void set(const std::string& field, Value value) { own_[field] = std::move(value); }
    /// True when the field has a value.
    bool has(const std::string& field) const { return !get(field).is_null(); }

  private:
    Value own_ = Value::object();
    std::shared_ptr<const Value> table_;
    const Value* entry_ = nullptr;
};

/// The base of configuration records. A subclass names its table in configPath and its class
/// through Class<"Name", BaseConfig>; instances come from make, getAllConfig and getConfig.
///
///   class ItemConfig : public Class<"ItemConfig", BaseConfig> {
///       std::string configPath() const override { return "config/items.json"; }
///   };
///   ItemConfig sword = BaseConfig::make<ItemConfig>(3);
class BaseConfig : public Class<"BaseConfig"> {
  public:
    /// The path of the class's table.
    virtual std::string configPath() const { return ""; }

    /// An instance from the entry of sid: the entry stored under sid, else the first whose sid field
    /// equals sid. Without either the failure is logged and the instance stays empty.
    template <class T> static T make(const Value& sid) {
        T inst;
        inst.instantiate(sid);
        return inst;
    }
    /// One instance per entry of the table, in the table's order.
    template <class T> static std::vector<T> getAllConfig() {
        std::vector<T> out;
        T probe;
        auto table = loadTable(probe.configPath());
        if (!table) return out;
        for (const Value& key : tableKeys(*table))
            out.push_back(make<T>(key));
        return out;
    }
    /// A new, empty record reading through to the entry stored under sid (all fields absent when the
    /// table lacks it).
    template <class T> static ConfigView getConfig(const Value& sid) {
        T probe;
        auto table = loadTable(probe.configPath());
        const Value* entry = table ? entryByKey(*table, sid) : nullptr;
        return ConfigView(table, entry);
    }

    /// The instance's name field (null when absent).
    Value getName() const { return get("name"); }
    /// The instance's desc field (null when absent).
    Value getDesc() const { return get("desc"); }
    /// The instance's sid field (null when absent).
    Value getSid() const { return get("sid"); }
    /// Any field of the instance (null when absent).
    Value get(const std::string& field) const;
    /// Every field of the instance.
    const Value& fields() const { return fields_; }
    /// True when the instance holds no field (its making failed).
    bool empty() const { return fields_.empty(); }

    /// Makes a table known under a path, in place of a file there.
    static void registerTable(const std::string& path, Value table);
    /// The table of a path: registered, or read once from its JSON file; null when there is none.
    static std::shared_ptr<const Value> loadTable(const std::string& path);
    /// Forgets every table read or registered.
    static void clearTables();
    /// Tables nest maps and lists at most this deep.
    static constexpr int MAX_TABLE_DEPTH = 64;
    /// Reads a table's JSON text: a map or a list nested at most MAX_TABLE_DEPTH deep, else nothing
    /// and the reason in `error`.
    static std::optional<Value> parseTable(const std::string& text, std::string& error);

  protected:
    /// Fills the instance from the entry of sid (the algorithm of make).
    void instantiate(const Value& sid);

  private:
    static const Value* entryByKey(const Value& table, const Value& sid);
    static std::vector<Value> tableKeys(const Value& table);

    Value fields_ = Value::object();
};
