# CLI11 on a cross build: the library is headers only, so the build machine's copy serves any
# target. Only its own folder is put on the include path, never the build machine's /usr/include.
find_path(PARVENEL_CLI11_INCLUDE CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(PARVENEL_CLI11_ROOT ${PROJECT_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${PARVENEL_CLI11_ROOT})
file(CREATE_LINK ${PARVENEL_CLI11_INCLUDE}/CLI ${PARVENEL_CLI11_ROOT}/CLI SYMBOLIC)
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${PARVENEL_CLI11_ROOT})
