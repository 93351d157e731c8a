-- wrk script: requests that act for players drawn at random from the benchmark's players with
-- sessions (FILE: one "player token" line each, as make_sessions writes them), each with its
-- player's token, of one KIND: "country" (updatePlayerCountry.php, a country drawn at random),
-- "upload" (leaderboardSelect.php: one point uploaded, then the top of the score board) or "coins"
-- (coinsUpdate.php; with none on offer the answer is the refusal "e4", counted as such).
--   wrk ... -s acting.lua URL -- FILE KIND
dofile((debug.getinfo(1, "S").source:match("^@(.*/)") or "./") .. "refusals.lua")

local players, kind

function init(args)
  players = {}
  for text in io.lines(args[1]) do
    local player, token = text:match("^(%d+) (%x+)$")
    table.insert(players, { id = player, token = token })
  end
  kind = args[2]
  math.randomseed(2000 + tid)
end

local bodies = {
  country = function(id)
    return "id=" .. id .. "&player1=b&country=" .. math.random(196) .. "&fbID=NULL"
  end,
  upload = function(id)
    return "player=" .. id .. "&type=1&leaderboardID=2&score=1&playerName=b&world=1"
  end,
  coins = function(id) return "playerID=" .. id end,
}

function request()
  local player = players[math.random(#players)]
  return wrk.format("POST", nil, {
    ["Content-Type"] = "application/x-www-form-urlencoded",
    ["Authorization"] = "Bearer " .. player.token,
  }, bodies[kind](player.id))
end

function response(status, headers, body)
  count_refusal(status, body)
end
