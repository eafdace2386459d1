/*
 * Converts between the core's byte strings and Python str in three schemes: the filesystem
 * encoding for paths and arguments, UTF-8 with surrogateescape for text that must round-trip, and
 * UTF-8 with replacement for output that is only shown.
 */
#include "python/bindings.hpp"

namespace brolt::python {

nb::str fs_decoded(const std::string& bytes) {
    // A null result means Python has already set an error, which python_error() captures; steal
    // takes the new reference without adding one.
    PyObject* text =
        PyUnicode_DecodeFSDefaultAndSize(bytes.data(), static_cast<Py_ssize_t>(bytes.size()));
    if (text == nullptr) throw nb::python_error();
    return nb::steal<nb::str>(text);
}

nb::list fs_decoded(const std::vector<std::string>& items) {
    nb::list list;
    for (const auto& item : items) list.append(fs_decoded(item));
    return list;
}

std::string fs_encoded(nb::handle value) {
    auto encoded = nb::cast<nb::bytes>(nb::module_::import_("os").attr("fsencode")(value));
    return std::string(encoded.c_str(), encoded.size());
}

nb::str text_to_python(std::string_view text) {
    // With surrogateescape, byte 0xFF decodes to U+DCFF and text_from_python() encodes it back to
    // 0xFF, so no byte is lost.
    PyObject* decoded =
        PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "surrogateescape");
    if (decoded == nullptr) throw nb::python_error();
    return nb::steal<nb::str>(decoded);
}

std::string text_from_python(nb::handle text) {
    PyObject* encoded = PyUnicode_AsEncodedString(text.ptr(), "utf-8", "surrogateescape");
    if (encoded == nullptr) throw nb::python_error();
    auto bytes = nb::steal<nb::bytes>(encoded);
    return std::string(bytes.c_str(), bytes.size());
}

std::vector<std::string> fs_encoded_list(nb::handle items) {
    std::vector<std::string> encoded;
    for (nb::handle item : items) encoded.push_back(fs_encoded(item));
    return encoded;
}

nb::str decoded_text(std::string_view bytes) {
    PyObject* text =
        PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "replace");
    if (text == nullptr) throw nb::python_error();
    return nb::steal<nb::str>(text);
}

nb::object optional_text(const std::optional<std::string>& bytes) {
    return bytes ? nb::object(decoded_text(*bytes)) : nb::none();
}

}  // namespace brolt::python
