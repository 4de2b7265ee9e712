// The class facility of the framework: every system class knows its name and the names of its bases.
//
//   class baseView : public Class<"baseView", Native<engine::widgets::Layout>> { ... };
//   class optionView : public Class<"optionView", baseView> { ... };
//
// The constructor plays `ctor`; `super::f()` calls the base's f on the same object, through any number
// of levels; `className()` is the class's name (`__cname`) and `iskindof(name)` walks the chain of
// names. A class whose base is an engine type wraps it in Native<> so the chain gets its root.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <type_traits>

/// Root of every class chain: a name and the question "is this a kind of <name>".
class ClassBase {
  public:
    virtual ~ClassBase() = default;
    /// The name of the object's class; "ClassBase" for the bare root.
    virtual std::string_view className() const { return "ClassBase"; }
    /// True when the object's class or one of its bases is named name.
    virtual bool iskindof(std::string_view name) const { return name == "ClassBase"; }
};

/// An engine type with the class root mixed in; its constructors are passed through.
template <class EngineBase> class Native : public EngineBase, public ClassBase {
  public:
    using EngineBase::EngineBase;
};

/// A class name usable as a template argument: Class<"Name", Base>.
template <size_t N> struct ClassName {
    char text[N];
    constexpr ClassName(const char (&s)[N]) { std::copy_n(s, N, text); }
    constexpr std::string_view view() const { return {text, N - 1}; }
};

/// A named class derived from Base (ClassBase by default, or another Class, or a Native<>); Base's
/// constructors are passed through, and `super` names Base.
template <ClassName Name, class Base = ClassBase> class Class : public Base {
    static_assert(std::is_base_of_v<ClassBase, Base>,
                  "a class derives from ClassBase, a Class or a Native<>");

  public:
    /// The base class, for calls of its operations: super::onEnter().
    using super = Base;
    /// The class's name.
    static constexpr std::string_view CLASS_NAME = Name.view();

    using Base::Base;

    std::string_view className() const override { return CLASS_NAME; }
    bool iskindof(std::string_view name) const override { return name == CLASS_NAME || Base::iskindof(name); }
};
