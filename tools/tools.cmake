# Build tools (included from the top folder, so paths start there): the icon
# theme's pictures, and the README's screenshots at 4:3.
add_library(tintpng STATIC tools/png_file.cpp)
target_link_libraries(tintpng PUBLIC PNG::PNG)
tint_headers(tintpng PUBLIC tools/png_file.h)

add_executable(tintpuzzler-icons tools/icons.cpp platform/sdl/icon.cpp)
target_link_libraries(tintpuzzler-icons PRIVATE tintpng)
tint_headers(tintpuzzler-icons PRIVATE platform/sdl/icon.h)

# Only make screenshots asks for it.
add_executable(tintpuzzler-screenshot EXCLUDE_FROM_ALL tools/screenshot.cpp platform/sdl/scaler.cpp)
target_link_libraries(tintpuzzler-screenshot PRIVATE tintpng)
tint_headers(tintpuzzler-screenshot PRIVATE platform/sdl/scaler.h)
