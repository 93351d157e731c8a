# The web view lays pages out with litehtml.
find_package(litehtml CONFIG REQUIRED)
target_link_libraries(engine PUBLIC litehtml)
