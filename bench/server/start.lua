-- wrk script: challenge starts ("game2015.php") by players drawn at random from the benchmark's
-- players with sessions (FILE: one "player token" line each, as make_sessions writes them), each
-- with its player's token; each answer's game, player and token is written to OUT-<thread>.txt,
-- so that the result benchmark can report on real games. Run it with one connection per thread
-- (-t N -c N): a connection has one request in flight, so an answer is for the player of the
-- last request. (wrk also calls request() once in its first thread to check it, with no answer.)
--   wrk ... -s start.lua URL -- FILE OUT
dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "refusals.lua")

local players, out, deck, last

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

function request()
  last = players[math.random(#players)]
  return wrk.format("POST", nil, {
    ["Content-Type"] = "application/x-www-form-urlencoded",
    ["Authorization"] = "Bearer " .. last.token,
  }, "player=" .. last.id .. "&playerName=b&deck=" .. deck .. "&oppNot=")
end

function response(status, headers, body)
  count_refusal(status, body)
  local game = body:match("^%[%d,(%d+)")
  if game then out:write(game, " ", last.id, " ", last.token, "\n") end
end
