# Glyph-data files are JSON.
target_link_libraries(engine PUBLIC nlohmann_json::nlohmann_json)
