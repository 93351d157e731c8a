-- wrk script: results ("gameScoreUpdate.php") for the games and players listed in FILE (one
-- "game player token" line each, as start.lua writes them), each with its player's token; thread
-- t of T sends lines t, t + T, ... once each. A thread whose share runs out starts it over; those
-- requests are repeats (answered "OK" without change) and are counted as such. With "seen" after
-- THREADS, it sends the seen marks of those games ("gameSawUpdate.php") instead.
--   wrk ... -s result.lua URL -- FILE THREADS [seen]
dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "refusals.lua")

local entries = {}
local next = 1
local sent = 0
local seen

function init(args)
  local threads = tonumber(args[2])
  seen = args[3] == "seen"
  local line = 0
  for text in io.lines(args[1]) do
    if line % threads == tid then
      local game, player, token = text:match("^(%d+) (%d+) (%x+)$")
      table.insert(entries, { game = game, player = player, token = token })
    end
    line = line + 1
  end
end

function request()
  local entry = entries[next]
  next = next % #entries + 1
  sent = sent + 1
  if sent > #entries then repeats = repeats + 1 end
  local k = 10 + tonumber(entry.game) % 40
  local body = seen and ("playerID=" .. entry.player .. "&id=" .. entry.game)
    or ("id=" .. entry.game .. "&score=" .. (k * (k + 1) / 2) .. "&hands=0&playerID=" .. entry.player)
  return wrk.format("POST", nil, {
    ["Content-Type"] = "application/x-www-form-urlencoded",
    ["Authorization"] = "Bearer " .. entry.token,
  }, body)
end

function response(status, headers, body)
  count_refusal(status, body)
end
