// The local identity provider: oauth2-mock-server on loopback, standing in for both Google's
// sign-in and Apple's. Its hooks are JavaScript, so the person it signs in and the ways it
// misbehaves are set here, from scenarios that the tests (or a local run) write to standard input.
//
//   node identity-provider.mjs [PORT]        (no port or 0: any free one)
//
// It prints one line "listening on http://127.0.0.1:N" once it listens, like the project's other
// local services, or why it cannot; that address is also the issuer that its ID tokens name. Each
// line read from standard input is a JSON scenario that replaces the one before, answered by the
// line "applied":
//   person            claims of the signed-in person: sub, name, given_name, family_name, email,
//                     picture (userinfo answers them; the ID token carries sub and email)
//   authorizationUser an object handed back with every authorization itself, as the "user" query
//                     parameter, in place of the one made as Apple makes it (below)
//   refuseAuthorization  the person says no: the redirect carries error=access_denied
//   refuseTokenRequest   the code is not exchanged: 400 invalid_grant
//   revokeGrant          a refresh of the grant is answered 400 invalid_grant
//   idTokenNotJwt        the token answer's id_token is not a JWT
//   idTokenExpired       the tokens expired an hour ago
//   idTokenIssuer        the issuer that the tokens name, in place of this provider's address
//   idTokenNonce         the nonce that the ID token carries, in place of the authorization's
//   tokenAnswerTrailingText  text sent after the token answer's JSON
//   tokenAnswerPadding   the token answer carries a field of this many characters
//
// As Apple does, an authorization that asks for the "name" scope brings the person's name and
// e-mail address (as far as the scopes ask for them) with it, in the "user" parameter, the first
// time that person (by sub) authorizes, and never again while this provider runs.
import { fstatSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { OAuth2Server } from 'oauth2-mock-server';

const defaultPerson = {
    sub: 'local-person-1',
    name: 'Local Person',
    given_name: 'Local',
    family_name: 'Person',
    email: 'local.person@example.com',
    picture: 'http://127.0.0.1/local-person.png=s96-c',
};
let scenario = { person: defaultPerson };

const server = new OAuth2Server();
await server.issuer.keys.generate('RS256');

// The people (by sub) who have authorized with the "name" scope before.
const appleAuthorized = new Set();

// Apple's "user" object for a first authorization: what the scopes ask for, as far as the person
// has it.
function appleUser(person, scopes) {
    const user = {};
    if (scopes.includes('name') && (person.given_name || person.family_name)) {
        user.name = {};
        if (person.given_name) user.name.firstName = person.given_name;
        if (person.family_name) user.name.lastName = person.family_name;
    }
    if (scopes.includes('email') && person.email) user.email = person.email;
    return user;
}

server.service.on('beforeAuthorizeRedirect', (redirect, request) => {
    const query = redirect.url.searchParams;
    const person = scenario.person ?? {};
    const scopes = String(request.query.scope ?? '').split(' ');
    if (scenario.refuseAuthorization) {
        query.delete('code');
        query.set('error', 'access_denied');
        query.set('error_description', 'The person refused the sign-in');
    } else if (scenario.authorizationUser) {
        query.set('user', JSON.stringify(scenario.authorizationUser));
    } else if (scopes.includes('name') && person.sub !== undefined &&
               !appleAuthorized.has(person.sub)) {
        appleAuthorized.add(person.sub);
        query.set('user', JSON.stringify(appleUser(person, scopes)));
    }
});

server.service.on('beforeTokenSigning', (token) => {
    const person = scenario.person ?? {};
    if (person.sub !== undefined) token.payload.sub = person.sub;
    if (person.email !== undefined) token.payload.email = person.email;
    if (scenario.idTokenExpired) {
        token.payload.iat -= 7200;
        token.payload.nbf -= 7200;
        token.payload.exp = token.payload.iat + 3600;
    }
    if (scenario.idTokenIssuer !== undefined) token.payload.iss = scenario.idTokenIssuer;
    if (scenario.idTokenNonce !== undefined) token.payload.nonce = scenario.idTokenNonce;
});

server.service.on('beforeResponse', (response, request) => {
    const grant = request.body.grant_type;
    if ((grant === 'authorization_code' && scenario.refuseTokenRequest) ||
        (grant === 'refresh_token' && scenario.revokeGrant)) {
        response.statusCode = 400;
        response.body = { error: 'invalid_grant', error_description: 'The grant was refused' };
        return;
    }
    if (grant !== 'authorization_code') return;
    if (scenario.idTokenNotJwt) response.body.id_token = 'not-a-token';
    if (scenario.tokenAnswerPadding) response.body.padding = 'x'.repeat(scenario.tokenAnswerPadding);
    if (scenario.tokenAnswerTrailingText !== undefined) {
        // The service sends its body with Express's json(); this answer's text goes on after it.
        const answer = request.res;
        answer.json = (body) =>
            answer.type('application/json').send(JSON.stringify(body) + scenario.tokenAnswerTrailingText);
    }
});

server.service.on('beforeUserinfo', (response) => {
    response.body = { ...(scenario.person ?? {}) };
});

const port = Number(process.argv[2] ?? 0);
try {
    await server.start(port, '127.0.0.1');
} catch (error) {
    console.log(`cannot listen on 127.0.0.1:${port}: ${error.message}`);
    process.exit(1);
}
// The issuer is the address that the provider is reached at, as for a real one.
server.issuer.url = `http://127.0.0.1:${server.address().port}`;
console.log(`listening on ${server.issuer.url}`);

const input = createInterface({ input: process.stdin });
input.on('line', (line) => {
    if (!line.trim()) return;
    try {
        scenario = JSON.parse(line);
        console.log('applied');
    } catch (error) {
        console.log('unreadable scenario: ' + error.message);
    }
});
// Started through a pipe (the tests), it goes when the one who started it has gone. Started with
// no input to read (scripts/run-app.sh), it runs until it is stopped.
if (fstatSync(0).isFIFO()) {
    input.on('close', async () => {
        await server.stop();
        process.exit(0);
    });
}
