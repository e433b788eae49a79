# Adjustments for a cross build (cmake/MinGW-w64.cmake) that uses the build machine's header-only
# packages.

# nlohmann json's package names the build machine's /usr/include, where the C library headers of
# the build machine would shadow the cross compiler's own: give its headers a folder of their own.
get_target_property(vortelux_json_includes nlohmann_json::nlohmann_json INTERFACE_INCLUDE_DIRECTORIES)
list(GET vortelux_json_includes 0 vortelux_json_include)
set(vortelux_json_folder "${CMAKE_BINARY_DIR}/cross-headers/nlohmann_json")
file(MAKE_DIRECTORY "${vortelux_json_folder}")
file(CREATE_LINK "${vortelux_json_include}/nlohmann" "${vortelux_json_folder}/nlohmann" SYMBOLIC)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${vortelux_json_folder}")
