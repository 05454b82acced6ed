// The C++ value behind a Python instance of one of the module's classes, for
// the methods, which take self as a handle: an object made by __new__ (or by a
// pickle without its state) holds no value, and reading one must raise, not
// read memory that was never set.
#pragma once

#include <memory>
#include <string>
#include <typeinfo>

#include <pybind11/pybind11.h>

#include "thread_errors.h"

namespace ruxpy {

template <typename T>
pybind11::detail::value_and_holder ValueAndHolder(pybind11::handle self, const char* name) {
  PrepareThreadForExceptions();
  if (!pybind11::isinstance<T>(self)) throw pybind11::type_error(std::string("expected a ") + name);
  auto* instance = reinterpret_cast<pybind11::detail::instance*>(self.ptr());
  return instance->get_value_and_holder(pybind11::detail::get_type_info(typeid(T)));
}

// The value of self; TypeError when self is not a T or holds none.
template <typename T>
T& Initialised(pybind11::handle self, const char* name) {
  pybind11::detail::value_and_holder held = ValueAndHolder<T>(self, name);
  if (!held.holder_constructed())
    throw pybind11::type_error(std::string("this ") + name +
                               " holds nothing: it was made by __new__ or by a pickle without its state");
  return *held.value_ptr<T>();
}

// Gives self, made by __new__ and holding nothing yet, the value that make()
// returns (for __setstate__); TypeError when self already has one, since the
// module's objects never change their identity.
template <typename T, typename Make>
void Initialise(pybind11::handle self, Make&& make, const char* name) {
  pybind11::detail::value_and_holder held = ValueAndHolder<T>(self, name);
  if (held.holder_constructed())
    throw pybind11::type_error(std::string("this ") + name + " is already set up; make a new one instead");
  std::unique_ptr<T> value = make();
  // Storage that pybind11 may have allocated for the value earlier.
  if (held.value_ptr() != nullptr) held.type->dealloc(held);
  held.value_ptr() = value.release();
  held.type->init_instance(held.inst, nullptr);
}

}  // namespace ruxpy
