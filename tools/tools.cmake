# Build tools (included from the top folder, so paths start there): the icon
# theme's and the page's pictures, and the README's screenshots at 4:3.
add_library(tintpng STATIC tools/png_file.cpp)
target_link_libraries(tintpng PUBLIC PNG::PNG)
tint_headers(tintpng PUBLIC tools/png_file.h)

# The icon theme is installed with the window only (dist/install.cmake); make
# web builds the tool alone for the page's icons.
add_executable(tintpuzzler-icons tools/icons.cpp)
target_link_libraries(tintpuzzler-icons PRIVATE tintpng tintpresent)

# Only make screenshots asks for it, and the Wine test, which holds the
# Windows window's pictures against the replay's shots scaled by it.
add_executable(tintpuzzler-screenshot tools/screenshot.cpp)
target_link_libraries(tintpuzzler-screenshot PRIVATE tintpng tintpresent)
if(NOT TINT_WINE_TEST)
  set_target_properties(tintpuzzler-screenshot PROPERTIES EXCLUDE_FROM_ALL ON)
endif()

# The colour science behind the palettes: their tests and the search that
# chose the "distinct" palette's pegs. Not part of the game.
add_library(tintcolour STATIC tools/colour_science.cpp tools/palette_rules.cpp)
target_link_libraries(tintcolour PUBLIC tintmachine PRIVATE tintgame tintgameparts)
tint_headers(tintcolour PUBLIC tools/colour_science.h tools/palette_rules.h)

add_executable(tintpuzzler-palette-search tools/palette_search.cpp)
target_link_libraries(tintpuzzler-palette-search PRIVATE tintcolour)
if(TINT_TESTS AND NOT EMSCRIPTEN AND NOT WIN32)
  add_test(NAME palette_search COMMAND tintpuzzler-palette-search --check)
  set_tests_properties(palette_search PROPERTIES TIMEOUT 300)
endif()
if(NOT TINT_TESTS OR EMSCRIPTEN OR WIN32)
  set_target_properties(tintcolour tintpuzzler-palette-search PROPERTIES EXCLUDE_FROM_ALL ON)
endif()
