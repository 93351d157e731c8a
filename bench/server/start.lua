-- wrk script: challenge starts ("game2015.php") by players drawn at random from the benchmark's
-- players with sessions (FILE: one "player token" line each, as make_sessions writes them), each
-- with its player's token; each answer's game, player and token is written to OUT-<thread>.txt,
-- so that the result benchmark can report on real games. Run it with one connection per thread
-- (-t N -c N): the answers of one connection come in the order of its requests.
--   wrk ... -s start.lua URL -- FILE OUT
local counter = 0

function setup(thread)
  thread:set("tid", counter)
  counter = counter + 1
end

local players, out, deck

function init(args)
  players = {}
  for text in io.lines(args[1]) do
    local player, token = text:match("^(%d+) (%x+)$")
    table.insert(players, { id = player, token = token })
  end
  out = io.open(args[2] .. "-" .. tid .. ".txt", "w")
  math.randomseed(1000 + tid)
  local cards = {}
  for i = 1, 52 do cards[i] = tostring(i) end
  deck = "%5B" .. table.concat(cards, "%2C") .. "%5D"
end

local current = {}

function request()
  local player = players[math.random(#players)]
  table.insert(current, player)
  return wrk.format("POST", nil, {
    ["Content-Type"] = "application/x-www-form-urlencoded",
    ["Authorization"] = "Bearer " .. player.token,
  }, "player=" .. player.id .. "&playerName=b&deck=" .. deck .. "&oppNot=")
end

function response(status, headers, body)
  local player = table.remove(current, 1)
  local game = body:match("^%[%d,(%d+)")
  if game then out:write(game, " ", player.id, " ", player.token, "\n") end
end
