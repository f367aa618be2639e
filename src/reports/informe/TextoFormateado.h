#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace reports {

// A message-table text with its printf conversions ("%d", "%s", "%.2f"...) replaced in
// order by the values, already formatted; "%%" gives "%". A conversion without a value
// is left out: a translated text never drives a formatter.
std::string RellenaTexto(std::string_view formato, std::initializer_list<std::string_view> valores);
std::string TextoIdConValores(int id, std::initializer_list<std::string_view> valores);

} // namespace reports
