// The local identity provider: oauth2-mock-server on loopback, standing in for both Google's
// sign-in and Apple's. Its hooks are JavaScript, so the person it signs in and the ways it
// misbehaves are set here, from scenarios that the tests (or a local run) write to standard input.
//
//   node identity-provider.mjs [PORT]        (no port or 0: any free one)
//
// It prints one line "listening on http://127.0.0.1:N" once it listens, like the project's other
// local services, or why it cannot. Each line read from standard input is a JSON scenario that
// replaces the one before, answered by the line "applied":
//   person            claims of the signed-in person: sub, name, given_name, family_name, email,
//                     picture (userinfo answers them; the ID token carries sub and email)
//   authorizationUser an object handed back with the authorization itself, as the "user" query
//                     parameter (Apple's first authorization sends the name and e-mail this way)
//   refuseAuthorization  the person says no: the redirect carries error=access_denied
//   refuseTokenRequest   the code is not exchanged: 400 invalid_grant
//   revokeGrant          a refresh of the grant is answered 400 invalid_grant
//   idTokenNotJwt        the token answer's id_token is not a JWT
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

server.service.on('beforeAuthorizeRedirect', (redirect) => {
    const query = redirect.url.searchParams;
    if (scenario.refuseAuthorization) {
        query.delete('code');
        query.set('error', 'access_denied');
        query.set('error_description', 'The person refused the sign-in');
    } else if (scenario.authorizationUser) {
        query.set('user', JSON.stringify(scenario.authorizationUser));
    }
});

server.service.on('beforeTokenSigning', (token) => {
    const person = scenario.person ?? {};
    if (person.sub !== undefined) token.payload.sub = person.sub;
    if (person.email !== undefined) token.payload.email = person.email;
});

server.service.on('beforeResponse', (response, request) => {
    const grant = request.body.grant_type;
    if ((grant === 'authorization_code' && scenario.refuseTokenRequest) ||
        (grant === 'refresh_token' && scenario.revokeGrant)) {
        response.statusCode = 400;
        response.body = { error: 'invalid_grant', error_description: 'The grant was refused' };
    } else if (grant === 'authorization_code' && scenario.idTokenNotJwt) {
        response.body.id_token = 'not-a-token';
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
console.log(`listening on http://127.0.0.1:${server.address().port}`);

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
